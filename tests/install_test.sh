#!/usr/bin/env bash
# Installs the build folder $1 (with the cmake $2) into a temporary prefix and checks what a
# desktop and a shell find there: both programs, the desktop entry (offered for the results
# files the program merges, never as their default) and its AppStream metainfo, the icon at
# every hicolor size and as SVG, the man pages, the bash completion, the update's systemd user
# service and timer, and the copyright notices
# and changelog; then starts the installed programs, the analyzer also with a results file.
set -euo pipefail
build=$1
cmake=${2:-cmake}
root=$(mktemp -d)
source "$(dirname "$0")/manifest_guard.sh"
tg_keep_manifest "$build" "$root"
trap 'tg_restore_manifest; rm -rf "$root"' EXIT
prefix=$root/usr
data_home=$root/data
mkdir -p "$data_home"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

for program in bin/tallgrass bin/tallgrass-cli libexec/tallgrass/tallgrass-render \
    libexec/tallgrass/tallgrass-xls-reader; do
    [ -x "$prefix/$program" ] || fail "$program is missing or not executable"
done

entry=$prefix/share/applications/org.tallgrass.analyzer.desktop
if [ -f "$entry" ]; then
    if ! command -v desktop-file-validate >/dev/null; then
        fail "desktop-file-validate is missing: install the Debian package desktop-file-utils"
    elif ! desktop-file-validate "$entry"; then
        fail "the desktop entry does not validate"
    fi
    for line in 'Type=Application' 'Name=Tallgrass Lottery Analyzer' 'Exec=tallgrass %f' \
        'Icon=tallgrass' 'Terminal=false'; do
        grep -qxF "$line" "$entry" || fail "the desktop entry lacks the line $line"
    done
    # "Open With" offers the program for every kind of file the merge reads, as the desktop's
    # cache of the entries' types (update-desktop-database) lists it.
    mkdir -p "$root/applications"
    cp "$entry" "$root/applications/"
    update-desktop-database "$root/applications"
    for type in text/csv text/tab-separated-values text/plain \
        application/vnd.openxmlformats-officedocument.spreadsheetml.sheet \
        application/vnd.oasis.opendocument.spreadsheet application/vnd.ms-excel text/html \
        application/json; do
        grep -qxF "$type=org.tallgrass.analyzer.desktop;" "$root/applications/mimeinfo.cache" ||
            fail "the desktop entry is not offered for $type"
    done
else
    fail "share/applications/org.tallgrass.analyzer.desktop is missing"
fi
# It is offered, never made the default: no list of default applications is installed.
defaults=$(find "$prefix" \( -name mimeapps.list -o -name defaults.list -o -name mimeinfo.cache \) -print)
[ -z "$defaults" ] || fail "the installation sets default applications: $defaults"
metainfo=$prefix/share/metainfo/org.tallgrass.analyzer.metainfo.xml
if [ ! -f "$metainfo" ]; then
    fail "share/metainfo/org.tallgrass.analyzer.metainfo.xml is missing"
elif ! grep -qF '<launchable type="desktop-id">org.tallgrass.analyzer.desktop</launchable>' \
    "$metainfo"; then
    fail "the metainfo does not name the desktop entry"
fi

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() {
    local bytes
    read -r -a bytes < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(((bytes[0] << 24) + (bytes[1] << 16) + (bytes[2] << 8) + bytes[3]))x$(((bytes[4] << 24) + (bytes[5] << 16) + (bytes[6] << 8) + bytes[7]))"
}
for size in 16 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/tallgrass.png
    if [ ! -f "$icon" ]; then
        fail "the ${size}x$size icon is missing"
    elif [ "$(png_size "$icon")" != "${size}x$size" ]; then
        fail "the ${size}x$size icon is $(png_size "$icon")"
    fi
done

svg=$prefix/share/icons/hicolor/scalable/apps/tallgrass.svg
[ -f "$svg" ] && grep -q '<svg ' "$svg" || fail "the scalable icon is missing"

for doc in copyright changelog.gz; do
    [ -f "$prefix/share/doc/tallgrass/$doc" ] || fail "share/doc/tallgrass/$doc is missing"
done

for page in tallgrass tallgrass-cli; do
    man=$prefix/share/man/man1/$page.1.gz
    if [ ! -f "$man" ]; then
        fail "share/man/man1/$page.1.gz is missing"
    elif ! gzip -dc "$man" | sed -n 1p | grep -q "^\.TH ${page^^} 1 "; then
        fail "$page.1.gz is not the man page of $page"
    fi
done

completion=$prefix/share/bash-completion/completions/tallgrass-cli
if [ -f "$completion" ]; then
    # bash-completion loads the file named after the command and calls what it registers.
    words=$(bash -c 'source "$1"; COMP_WORDS=(tallgrass-cli render fre); COMP_CWORD=2
        $(complete -p tallgrass-cli | sed -n "s/.*-F \([^ ]*\) .*/\1/p"); echo "${COMPREPLY[*]}"' \
        - "$completion")
    [ "$words" = "frequency frequency-chart" ] || fail "the completion offers '$words' for 'render fre'"
else
    fail "share/bash-completion/completions/tallgrass-cli is missing"
fi

# The update's systemd user units: where systemd looks for them, and sound as systemd reads
# them (the service run with the installed companion, which systemd finds by its plain name only
# in the system's folders).
units=$prefix/lib/systemd/user
for unit in tallgrass-update.service tallgrass-update.timer; do
    [ -f "$units/$unit" ] || fail "lib/systemd/user/$unit is missing"
done
if [ -f "$units/tallgrass-update.timer" ] && command -v systemd-analyze >/dev/null; then
    grep -qx 'ExecStart=tallgrass-cli history update --quiet' "$units/tallgrass-update.service" ||
        fail "the service does not run 'tallgrass-cli history update --quiet'"
    grep -qx 'Persistent=true' "$units/tallgrass-update.timer" || fail "the timer is not Persistent"
    mkdir -p "$root/units" "$root/runtime"
    cp "$units/tallgrass-update.timer" "$root/units/"
    sed "s|^ExecStart=tallgrass-cli|ExecStart=$prefix/bin/tallgrass-cli|" \
        "$units/tallgrass-update.service" >"$root/units/tallgrass-update.service"
    if ! XDG_RUNTIME_DIR=$root/runtime systemd-analyze --user --man=no verify \
        "$root/units/tallgrass-update.timer" "$root/units/tallgrass-update.service"; then
        fail "systemd-analyze finds fault with the update's units"
    fi
fi

if [ -x "$prefix/bin/tallgrass-cli" ]; then
    version=$(XDG_DATA_HOME=$data_home "$prefix/bin/tallgrass-cli" --version)
    [[ $version == "tallgrass-cli "[0-9]* ]] || fail "tallgrass-cli --version printed '$version'"
    if XDG_DATA_HOME=$data_home "$prefix/bin/tallgrass-cli" render main --builtin \
        --out "$root/main.png"; then
        [ "$(png_size "$root/main.png")" = 640x440 ] ||
            fail "the installed tallgrass-cli rendered $(png_size "$root/main.png")"
    else
        fail "the installed tallgrass-cli cannot render"
    fi
fi

# The installed program must come up and keep running; timeout ends it after a second (124).
if [ -x "$prefix/bin/tallgrass" ]; then
    status=0
    QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=$data_home timeout 1 "$prefix/bin/tallgrass" \
        >"$root/program.log" 2>&1 || status=$?
    [ "$status" -eq 124 ] || fail "the installed tallgrass ended with status $status: $(cat "$root/program.log")"
    # And with a results file, as "Open With" starts it.
    printf 'Date,Numbers\n1997-03-01,5 7 24 27 35\n' >"$root/results.csv"
    status=0
    QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=$data_home timeout 1 "$prefix/bin/tallgrass" \
        "$root/results.csv" >"$root/program.log" 2>&1 || status=$?
    [ "$status" -eq 124 ] ||
        fail "the installed tallgrass FILE ended with status $status: $(cat "$root/program.log")"
fi

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "installed tree complete: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
