#!/usr/bin/env bash
# Builds the Debian package and tries it as a new user of a fresh Debian 12 would, in a few
# minutes (most of it downloading Qt and the fonts into the clean root):
#   1. scripts/check-package.sh: install layout, desktop entry, control data and file list;
#   2. a clean Debian 12 root made by debootstrap (minbase, kept in build-package/ for the next
#      run), where `apt-get install ./velmora_*.deb` installs the package and what it depends on;
#      the program's libraries and platform plugin must all resolve before anything else is
#      added;
#   3. there, a normal user finds `velmora` on the PATH and uses it twice
#      (scripts/installed-run.sh): settings and lists kept in ~/.config/velmora, /usr/lib/velmora
#      untouched; the same with `cmake --install` under /usr/local;
#   4. removing the package leaves none of its files.
# Steps 2 to 4 need root; without debootstrap or root the script stops after step 1.
#
#     scripts/package-test.sh
#
# Environment: VELMORA_BUILD_DIR (default build/), VELMORA_PACKAGE_DIR (default build-package/),
# VELMORA_DEBIAN_MIRROR (default the one in the machine's APT sources, else deb.debian.org).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELMORA_BUILD_DIR:-$root/build}
work=${VELMORA_PACKAGE_DIR:-$root/build-package}

say() { echo "package-test: $*"; }
fail() {
    echo "package-test: $*" >&2
    exit 1
}

bash "$root/scripts/deps.sh" package
bash "$root/scripts/build.sh" >/dev/null
bash "$root/scripts/check-package.sh" "$build"

mkdir -p "$work"
rm -rf "$work/deb"
(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/velmora_*.deb)
say "built $(basename "$deb")"

if [ "$(id -u)" -ne 0 ] || ! command -v debootstrap >/dev/null; then
    say "not root or no debootstrap: the install into a clean root is left out"
    exit 0
fi

mirror=${VELMORA_DEBIAN_MIRROR:-$(sed -n 's|^URIs: *\(http[^ ]*/debian\)$|\1|p' \
    /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)}
mirror=${mirror:-http://deb.debian.org/debian}

base=$work/bookworm-base
if [ ! -f "$base.complete" ]; then
    say "making a minimal Debian 12 root from $mirror"
    rm -rf --one-file-system "$base"
    debootstrap --variant=minbase bookworm "$base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
        fail "debootstrap failed, see $work/debootstrap.log"
    touch "$base.complete"
fi

clean=$work/root
cleanup() {
    if mountpoint -q "$clean/proc"; then umount "$clean/proc"; fi
    rm -rf --one-file-system "$clean"
}
trap cleanup EXIT
cleanup
cp -a "$base" "$clean"
mount -t proc proc "$clean/proc"
cp /etc/resolv.conf "$clean/etc/resolv.conf"
in_root() { chroot "$clean" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
as_tester() { chroot "$clean" runuser -l tester -c "$1"; }

cp "$deb" "$clean/tmp/"
cp "$root/scripts/installed-run.sh" "$clean/tmp/"
in_root apt-get update -q >"$work/apt.log" 2>&1 || fail "apt-get update failed, see $work/apt.log"
# Without the recommended packages, so that the ones it depends on are shown to suffice.
in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" \
    >>"$work/apt.log" 2>&1 ||
    fail "apt-get install of the package failed, see $work/apt.log"
say "apt-get install ./$(basename "$deb") in the clean root: $(in_root dpkg-query -W -f='${Status}' velmora)"

# Nothing the program needs may come from the test's own tools installed below.
for binary in /usr/lib/velmora/velmora \
    "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/qt6/plugins/platforms/libqxcb.so"; do
    [ -e "$clean$binary" ] || fail "$binary is missing"
    missing=$(in_root ldd "$binary" | grep 'not found' || true)
    [ -z "$missing" ] || fail "$binary lacks: $missing"
done
[ -f "$clean/usr/share/qt6/translations/qtbase_ja.qm" ] || fail "no Japanese Qt texts"
[ -f "$clean/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc" ] || fail "no Noto CJK faces"
[ -f "$clean/usr/share/mime/application/x-velmora-game.xml" ] ||
    fail "the MIME database does not know the game files"

in_root apt-get install -y -q xvfb xdotool >>"$work/apt.log" 2>&1 ||
    fail "apt-get install of the test tools failed, see $work/apt.log"
in_root useradd -m tester
[ "$(as_tester 'command -v velmora')" = /usr/bin/velmora ] || fail "velmora is not on the PATH"
as_tester 'bash /tmp/installed-run.sh velmora /usr/lib/velmora'
in_root dpkg --verify velmora || fail "the package's files changed"

# The same program installed by cmake under /usr/local.
DESTDIR=$clean cmake --install "$build" --prefix /usr/local >/dev/null
[ "$(as_tester 'command -v velmora')" = /usr/local/bin/velmora ] ||
    fail "/usr/local/bin/velmora is not the one on the PATH"
as_tester 'bash /tmp/installed-run.sh velmora /usr/local/lib/velmora'

in_root apt-get purge -y -q velmora >>"$work/apt.log" 2>&1
for f in /usr/bin/velmora /usr/lib/velmora /usr/share/applications/velmora.desktop; do
    [ ! -e "$clean$f" ] || fail "$f is still there after removing the package"
done
say "all right: the package installs, a user keeps settings and lists, the package removes cleanly"
