#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb, on the first free display) under the openbox
# window manager, and ends both afterwards whatever happens. The command gets DISPLAY and
# QT_QPA_PLATFORM=xcb; its exit status is this script's. Gives up after TG_X_TIMEOUT seconds
# (default 240), so that a window that waits for input it never gets cannot hang a run.
#
#   run_on_xvfb.sh COMMAND [ARGUMENTS...]
set -uo pipefail

limit=${TG_X_TIMEOUT:-240}
work=$(mktemp -d)
server=""
manager=""
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    [ -n "$manager" ] && kill "$manager" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb openbox; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "run_on_xvfb.sh: $tool is not installed (scripts/test installs it)" >&2
        exit 1
    fi
done

# Xvfb picks a free display itself and writes its number to the descriptor given.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 2600x2100x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
server=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "run_on_xvfb.sh: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
DISPLAY=":$(cat "$work/display")"
export DISPLAY
export QT_QPA_PLATFORM=xcb

# openbox's own config, so that the user's does not change what the tests see.
HOME="$work" XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
manager=$!
# The window manager is up once it has claimed the screen's manager selection.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

# In a sanitizer build, a full unwind for every allocation (it costs the X tests a second): the
# fast one stops at the first frame of a library built without frame pointers (libdbus), and
# scripts/lsan.supp names the libdbus function below it. Other builds ignore the variable.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0"

timeout --kill-after=10 "$limit" "$@"
status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "run_on_xvfb.sh: $1 did not finish within $limit seconds" >&2
fi
exit "$status"
