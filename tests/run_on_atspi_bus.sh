#!/usr/bin/env bash
# Runs a command in a D-Bus session of its own with the accessibility bus of at-spi2-core
# running, as a desktop session starts it for a screen reader; the command's exit status is
# this script's. Meant to run inside run_on_xvfb.sh, whose X server the bus launcher announces
# itself on.
#
#   run_on_atspi_bus.sh COMMAND [ARGUMENTS...]
set -uo pipefail

launcher=/usr/libexec/at-spi-bus-launcher
if [ ! -x "$launcher" ]; then
    echo "run_on_atspi_bus.sh: $launcher is missing (scripts/test installs at-spi2-core)" >&2
    exit 1
fi
if ! command -v dbus-run-session >/dev/null 2>&1; then
    echo "run_on_atspi_bus.sh: dbus-run-session is missing (scripts/test installs dbus-bin)" >&2
    exit 1
fi

# Inside the session: the launcher starts the accessibility bus and its registry at once, so
# the program finds them when it starts; it ends with the session.
# shellcheck disable=SC2016 # expanded by the inner shell
exec dbus-run-session -- bash -c '
    "$0" --launch-immediately >/dev/null 2>&1 &
    launcher=$!
    "$@"
    status=$?
    kill "$launcher" 2>/dev/null
    wait 2>/dev/null
    exit "$status"' "$launcher" "$@"
