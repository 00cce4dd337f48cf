#!/usr/bin/env bash
# Checks what a build installs, in seconds (ctest runs it):
#   - `cmake --install` with the prefix /usr/local, into a staging folder: the files where a
#     desktop and the PATH find them, the desktop entry valid for desktop-file-validate;
#   - the installed program used twice by an unprivileged user who cannot write to its folder
#     (scripts/installed-run.sh; root runs it as "nobody"): settings and lists kept in that
#     user's folder;
#   - `cpack -G DEB`: the package's name, control data and exact file list (dpkg-deb).
#
#     scripts/check-package.sh [BUILD_FOLDER]      (default build/)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

fail() {
    echo "check-package: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

# The files of an installation under a prefix, one path a line, links shown with their targets.
expected_files() {
    local prefix=$1
    cat <<EOF
$prefix/bin/velmora -> ../lib/velmora/velmora
$prefix/lib/velmora/readme.txt
$prefix/lib/velmora/velapl.dat
$prefix/lib/velmora/veleval.dat
$prefix/lib/velmora/velmora
$prefix/lib/velmora/vprob.db
$prefix/share/applications/velmora.desktop
$prefix/share/icons/hicolor/scalable/apps/velmora.svg
$prefix/share/mime/packages/velmora.xml
EOF
}

# --- cmake --install with the standard prefix -----------------------------------------------
stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr/local >/dev/null
found=$(cd "$stage" && find . \( -type f -o -type l \) | sed 's|^\.||' | sort | while read -r f; do
    if [ -L "$stage$f" ]; then echo "$f -> $(readlink "$stage$f")"; else echo "$f"; fi
done)
[ "$found" = "$(expected_files /usr/local)" ] ||
    fail "cmake --install put these files:"$'\n'"$found"
[ "$(readlink -f "$stage/usr/local/bin/velmora")" = "$stage/usr/local/lib/velmora/velmora" ] ||
    fail "bin/velmora does not lead to the program"
entry=$stage/usr/local/share/applications/velmora.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
grep -qx 'Exec=velmora %f' "$entry" || fail "the entry does not start velmora with its file"
grep -qx 'Icon=velmora' "$entry" || fail "the entry does not name the icon"

# --- the installed program, used by somebody who cannot write to its folder -----------------
# Read-only for its owner too, so the check means the same when not run as root.
chmod -R a-w "$stage/usr/local/lib/velmora"
home=$work/home
mkdir -p "$home"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$home"
    as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --)
fi
# A sanitizer build's program meets the X11 and D-Bus libraries here.
"${as_user[@]}" env -u XDG_CONFIG_HOME HOME="$home" \
    LSAN_OPTIONS="suppressions=$root/tests/support/lsan-desktop.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
    bash "$root/scripts/installed-run.sh" "$stage/usr/local/bin/velmora" \
    "$stage/usr/local/lib/velmora"
chmod -R u+w "$stage"

# --- the Debian package ---------------------------------------------------------------------
(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
shopt -s nullglob
debs=("$work"/deb/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "velmora_${version}_${arch}.deb" ] || fail "package named $(basename "$deb")"
[ "$arch" = "$(dpkg --print-architecture)" ] || fail "package for $arch"
[ "$(dpkg-deb -f "$deb" Package)" = velmora ] || fail "package not called velmora"
depends=$(dpkg-deb -f "$deb" Depends)
# Found by dpkg-shlibdeps, and what the program loads by name.
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6 libc6 libstdc++6 \
    qt6-translations-l10n fonts-noto-cjk; do
    [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
        fail "Depends lacks $needed: $depends"
done
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }' |
    sed 's|^\./|/|' | sort)
[ "$listed" = "$(expected_files /usr)" ] || fail "the package holds these files:"$'\n'"$listed"
echo "check-package: install layout, desktop entry, user's folder and $(basename "$deb") all right"
