#!/usr/bin/env bash
# The companion starts without the drawing half: tallgrass-cli ($1) loads no Qt library but Qt
# Core, so that analyze and the history commands start as fast as any Qt Core program; the
# renderer ($2), which tallgrass-cli runs for render, is the one that loads Qt's GUI and widgets.
set -euo pipefail
cli=${1:?usage: companion_libraries_test.sh TALLGRASS_CLI TALLGRASS_RENDER}
renderer=${2:?usage: companion_libraries_test.sh TALLGRASS_CLI TALLGRASS_RENDER}
status=0
# Each list is read whole before it is searched: a search that stops at its first match would
# cut ldd short, and under pipefail that reads as a failure.
cliLibraries=$(ldd "$cli")
rendererLibraries=$(ldd "$renderer")
qt=$(sed -n 's/^\s*\(libQt6[A-Za-z]*\)\.so.*/\1/p' <<<"$cliLibraries" | sort -u | tr '\n' ' ')
if [ "$qt" != "libQt6Core " ]; then
    echo "FAIL: tallgrass-cli loads $qt(only libQt6Core is expected)"
    status=1
fi
if ! grep -q 'libQt6Widgets' <<<"$rendererLibraries"; then
    echo "FAIL: the renderer does not load Qt Widgets; is it the renderer?"
    status=1
fi
[ "$status" = 0 ] && echo "OK: tallgrass-cli loads $qt"
exit "$status"
