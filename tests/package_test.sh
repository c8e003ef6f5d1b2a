#!/usr/bin/env bash
# Builds the Debian package of the build folder $1 twice with the cpack beside the cmake $2, from
# the source tree $3, and checks what a distribution checks first: the two packages are the same
# byte for byte, their members sorted, owned by root and stamped with the source's date; lintian
# finds no error and no warning; appstreamcli accepts the metainfo; the copyright file carries
# our licence and the embedded font's notice as Debian's font package states it; and the
# changelog, the metainfo and the package agree on the version and the release date.
set -euo pipefail
build=$1
cmake=${2:-cmake}
source_dir=$3
cpack=$(dirname "$cmake")/cpack
[ -x "$cpack" ] || cpack=cpack
# The package of the canvas font: its copyright file is where the font's notice comes from.
font_copyright=/usr/share/doc/fonts-dejavu-extra/copyright

root=$(mktemp -d)
source "$(dirname "$0")/manifest_guard.sh"
tg_keep_manifest "$build" "$root"
trap 'tg_restore_manifest; rm -rf "$root"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for tool in lintian:lintian appstreamcli:appstream dpkg-parsechangelog:dpkg-dev ar:binutils; do
    if ! command -v "${tool%%:*}" >/dev/null; then
        echo "FAIL: ${tool%%:*} is missing: install the Debian package ${tool#*:}" >&2
        exit 1
    fi
done

# Two runs over the same build tree, each into its own folder.
for run in one two; do
    (cd "$build" && "$cpack" -G DEB -B "$root/$run" >"$root/$run.log" 2>&1) || {
        cat "$root/$run.log" >&2
        fail "cpack failed"
        exit 1
    }
done
deb=$(find "$root/one" -maxdepth 1 -name 'tallgrass_*.deb')
[ -f "$deb" ] || { fail "cpack made no tallgrass_*.deb"; exit 1; }
cmp "$deb" "$root/two/$(basename "$deb")" || fail "two cpack runs gave different packages"

epoch=$("$cmake" -DTG_SOURCE_DIR="$source_dir" -P "$source_dir/packaging/source_date_epoch.cmake")
stamp=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
listing=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time --numeric-owner)
names=$(awk '{print $6}' <<<"$listing")
LC_ALL=C sort -c <<<"$names" 2>/dev/null || fail "the package's files are not in sorted order"
awk '$2 != "0/0"' <<<"$listing" | grep . && fail "files above are not owned by root"
awk -v stamp="$stamp" '$4 " " $5 != stamp' <<<"$listing" | grep . &&
    fail "files above are not stamped $stamp, the source's date"
TZ=UTC LC_ALL=C ar tv "$deb" | grep -v "$(TZ=UTC LC_ALL=C date -d "@$epoch" '+%b %e %H:%M %Y')" &&
    fail "archive members above are not stamped $stamp"

# lintian prints every error and warning; --fail-on makes them fail.
lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2) ||
    fail "lintian reports errors or warnings"

files=$root/files
dpkg-deb -x "$deb" "$files"
metainfo=$files/usr/share/metainfo/org.tallgrass.analyzer.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli does not accept the metainfo"
# The update's timer ships where systemd finds user units, off until the player enables it;
# TLS needs the system's certificates.
for unit in tallgrass-update.service tallgrass-update.timer; do
    [ -f "$files/usr/lib/systemd/user/$unit" ] || fail "the package lacks /usr/lib/systemd/user/$unit"
done
dpkg-deb -f "$deb" Depends | grep -q 'ca-certificates' || fail "the package does not depend on ca-certificates"

copyright=$files/usr/share/doc/tallgrass/copyright
# The text of licence NAME in a copyright file: the lines below the "License: NAME" line that
# has any, up to the next blank line.
license_text() {
    awk -v field="License: $2" '$0 == field { inside = 1; next }
        /^$/ { inside = 0 } inside { print }' "$1"
}
if [ ! -f "$copyright" ]; then
    fail "usr/share/doc/tallgrass/copyright is missing"
else
    head -n 1 "$copyright" | grep -qxF \
        'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "the copyright file is not in the machine-readable format"
    font_notice=$(license_text "$font_copyright" bitstream-vera)
    [ -n "$font_notice" ] || fail "$font_copyright holds no bitstream-vera licence"
    [ "$(license_text "$copyright" bitstream-vera)" = "$font_notice" ] ||
        fail "the copyright file lacks the font's licence as $font_copyright states it"
    for line in 'Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved.' \
        'Bitstream Vera is a trademark of Bitstream, Inc.' 'DejaVu changes are in public domain.'; do
        grep -qF "$line" "$copyright" || fail "the copyright file lacks the font's notice '$line'"
    done
    # Our licence, as LICENSE holds it below its title and copyright line.
    [ "$(license_text "$copyright" MIT)" = \
        "$(tail -n +5 "$source_dir/LICENSE" | sed 's/^$/./; s/^/ /')" ] ||
        fail "the copyright file's MIT licence differs from LICENSE"
    grep -qx 'Copyright: 2026 The Tallgrass developers' "$copyright" ||
        fail "the copyright file does not name the copyright holder of LICENSE"
fi

version=$(dpkg-deb -f "$deb" Version)
changelog=$files/usr/share/doc/tallgrass/changelog.gz
gzip -dc "$changelog" >"$root/changelog"
[ "$(dpkg-parsechangelog -l "$root/changelog" -SVersion)" = "$version" ] ||
    fail "the changelog's newest entry is not version $version"
release=$(grep -m 1 -o '<release version="[^"]*" date="[^"]*"' "$metainfo")
[ "$release" = "<release version=\"$version\" date=\"$(TZ=UTC date -d "@$(dpkg-parsechangelog \
    -l "$root/changelog" -STimestamp)" +%F)\"" ] ||
    fail "the metainfo's newest release ($release) differs from the changelog's"
# Without a git checkout (a source tarball) the package takes the changelog's date.
mkdir -p "$root/tarball/packaging"
cp "$source_dir/packaging/changelog" "$root/tarball/packaging/"
[ "$("$cmake" -DTG_SOURCE_DIR="$root/tarball" -P "$source_dir/packaging/source_date_epoch.cmake")" \
    = "$(dpkg-parsechangelog -l "$root/changelog" -STimestamp)" ] ||
    fail "a tree without git does not take the changelog's date"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "$(basename "$deb"): reproducible, stamped $stamp UTC, lintian and appstreamcli clean"
