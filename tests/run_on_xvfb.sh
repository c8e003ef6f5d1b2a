#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb, on the first free display) under a window
# manager, openbox unless TG_WINDOW_MANAGER names another (openbox, xfwm4 or icewm), and ends
# both afterwards whatever happens. The command gets DISPLAY, QT_QPA_PLATFORM=xcb and
# TG_WINDOW_MANAGER; its exit status is this script's. Gives up after TG_X_TIMEOUT seconds
# (default 240), so that a window that waits for input it never gets cannot hang a run.
#
#   [TG_WINDOW_MANAGER=xfwm4] run_on_xvfb.sh COMMAND [ARGUMENTS...]
set -uo pipefail

limit=${TG_X_TIMEOUT:-240}
export TG_WINDOW_MANAGER=${TG_WINDOW_MANAGER:-openbox}
case "$TG_WINDOW_MANAGER" in
# xfwm4 reads its settings through xfconf, which it reaches on a D-Bus session bus.
xfwm4) manager_command=(dbus-run-session -- xfwm4 --compositor=off) ;;
openbox) manager_command=(openbox --sm-disable) ;;
icewm) manager_command=(icewm) ;;
*)
    echo "run_on_xvfb.sh: no window manager named $TG_WINDOW_MANAGER (openbox, xfwm4, icewm)" >&2
    exit 1
    ;;
esac
work=$(mktemp -d)
server=""
manager=""
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    # The window manager runs in a process group of its own, with what it started (xfwm4's
    # D-Bus session and xfconf).
    [ -n "$manager" ] && kill -- -"$manager" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb "${manager_command[0]}" "$TG_WINDOW_MANAGER"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "run_on_xvfb.sh: $tool is not installed (scripts/test installs all but icewm)" >&2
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
# On an X server Qt starts its D-Bus thread, whose libdbus allocations the sanitizers' fast
# unwinder cannot walk (libdbus keeps no frame pointers); the full unwinder names the library's
# functions, which is what the leak suppressions name.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
fi

# The window manager's own settings, its defaults, so that the user's do not change what the
# tests see.
HOME="$work" XDG_CONFIG_HOME="$work/config" setsid "${manager_command[@]}" >"$work/manager.log" 2>&1 &
manager=$!
# The window manager is up once it has claimed the screen's manager selection.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

timeout --kill-after=10 "$limit" "$@"
status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "run_on_xvfb.sh: $1 did not finish within $limit seconds" >&2
fi
exit "$status"
