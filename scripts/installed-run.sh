#!/usr/bin/env bash
# Uses an installed Velmora as its user would, twice: starts PROGRAM under a private X server,
# closes it from its menu ("ファイル" > "終了"), changes the user's settings and player list
# between the runs, and checks that the second run read them and wrote them back, all in the
# user's folder ($XDG_CONFIG_HOME/velmora, else ~/.config/velmora), while PROGRAM_FOLDER, which
# the user cannot write to, stays as it was.
#
#     scripts/installed-run.sh PROGRAM PROGRAM_FOLDER
#
# Run it as the unprivileged user (scripts/package-test.sh does, on the host and in a clean
# Debian root). Needs Xvfb and xdotool.
set -euo pipefail
program=$1
shipped=$2
config=${XDG_CONFIG_HOME:-$HOME/.config}/velmora

fail() {
    echo "installed-run: $*" >&2
    exit 1
}
fingerprint() { find "$1" -printf '%P %s %m %T@\n' | sort | sha256sum; }

[ ! -w "$shipped" ] || fail "$shipped is writable by $(id -un); the test means nothing"
before=$(fingerprint "$shipped")
log=$(mktemp)
trap 'rm -f "$log"' EXIT

run_once() {
    local displayfile display xpid ppid window
    displayfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
    xpid=$!
    for _ in $(seq 50); do [ -s "$displayfile" ] && break; sleep 0.1; done
    display=:$(head -1 "$displayfile")
    rm -f "$displayfile"
    # On the X server, whatever platform the caller's environment (a test run) names.
    DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" >"$log" 2>&1 &
    ppid=$!
    window=$(DISPLAY=$display timeout 60 xdotool search --sync --onlyvisible --name '^Velmora$' |
        head -1) || true
    if [ -z "$window" ]; then
        kill "$ppid" "$xpid" 2>/dev/null || true
        fail "no window of $program appeared: $(cat "$log")"
    fi
    # A busy machine may still be laying the window out when the keys come: try again.
    for _ in 1 2 3; do
        DISPLAY=$display xdotool windowfocus --sync "$window" 2>/dev/null || true
        sleep 0.5
        DISPLAY=$display xdotool key alt+f
        sleep 0.5
        DISPLAY=$display xdotool key x
        for _ in $(seq 50); do kill -0 "$ppid" 2>/dev/null || break; sleep 0.1; done
        kill -0 "$ppid" 2>/dev/null || break
    done
    local status=0
    if kill -0 "$ppid" 2>/dev/null; then
        kill "$ppid" "$xpid" 2>/dev/null || true
        fail "$program did not close from its menu"
    fi
    wait "$ppid" || status=$?
    kill "$xpid" 2>/dev/null || true
    wait "$xpid" 2>/dev/null || true
    [ "$status" -eq 0 ] || fail "$program ended with status $status: $(cat "$log")"
}

rm -rf "$config"
run_once
for f in velmora.ini velply.dat veltrn.dat; do
    [ -f "$config/$f" ] || fail "the first run left no $config/$f"
done
grep -q "^SaveDir=$HOME"$'\r'"\?$" "$config/velmora.ini" ||
    fail "the save dialog's folder is not the home folder: $(cat "$config/velmora.ini")"
grep -q '^Guide=1' "$config/velmora.ini" || fail "no Guide=1 after the first run"

# What the user changed in between must come back from the second run.
printf 'Alice\r\nBob\r\n' >"$config/velply.dat"
printf 'Tokyo\r\n' >"$config/veltrn.dat"
sed -i 's/^Guide=1/Guide=0/' "$config/velmora.ini"
run_once
[ "$(od -c "$config/velply.dat")" = "$(printf 'Alice\r\nBob\r\n' | od -c)" ] ||
    fail "the player list did not survive: $(od -c "$config/velply.dat")"
[ "$(od -c "$config/veltrn.dat")" = "$(printf 'Tokyo\r\n' | od -c)" ] ||
    fail "the place list did not survive"
grep -q '^Guide=0' "$config/velmora.ini" || fail "the guide setting did not survive"

[ "$before" = "$(fingerprint "$shipped")" ] || fail "$shipped changed"
echo "installed-run: $program as $(id -un): settings and lists kept in $config, $shipped untouched"
