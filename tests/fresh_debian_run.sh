#!/usr/bin/env bash
# Proves that scripts/run gets a fresh minimal Debian 12 from nothing to a running analyzer with
# the packages it installs itself (tg_run_packages in scripts/lib/setup.sh) and no others.
#   tests/fresh_debian_run.sh        (as root; .ci/run calls it)
#
# A minimal Debian 12 (debootstrap --variant=minbase bookworm, from this machine's Debian
# mirror) is made once and kept as a tar file; each run unpacks a fresh copy of it, copies in the
# repository's tracked files as they are in the working tree (no build folders), and runs
# scripts/run in it as root on Qt's offscreen platform, with XDG_DATA_HOME in a folder of its
# own. The check passes when the program scripts/run started holds its history's lock
# (draws.csv.lock, which it takes at start-up) and is still running and holding it some seconds
# later; then the xcb platform plugin, which a real display needs, must find every library it
# loads, the companion must render a view through its renderer, and the program must paint its
# main window on an X server (this machine's Xvfb). The copy is then stopped and deleted.
#
# Everything runs in a mount and process namespace of its own (unshare), so the mounts the copy
# needs (/proc, /dev, the package cache) and every process started in it end with the check,
# even when it is interrupted.
#
# Kept between runs in TG_FRESH_DEBIAN_CACHE (default /var/tmp/tallgrass-fresh-debian): the base
# (base-bookworm-minbase.tar) and apt's downloaded .deb files (apt-archives/), so that a later
# run downloads only what changed; the packages are still installed afresh. Delete the folder to
# start over, for example to take a newer base. TG_FRESH_DEBIAN_TIMEOUT (default 1800) is the
# number of seconds scripts/run may take to install, build and start.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
suite=bookworm
cache=${TG_FRESH_DEBIAN_CACHE:-/var/tmp/tallgrass-fresh-debian}
base=$cache/base-$suite-minbase.tar
archives=$cache/apt-archives
timeout=${TG_FRESH_DEBIAN_TIMEOUT:-1800}
# Seconds the analyzer must keep running and holding its lock once it has it.
alive_seconds=5
# Inside the copy.
data_home=/tmp/tallgrass-data
source_dir=/root/tallgrass

say() { echo "fresh Debian: $*"; }
fail() {
    echo "fresh Debian: FAILED: $*" >&2
    exit 1
}

# The URI of the first of this machine's apt sources that serves SUITE (one-line sources.list
# entries and deb822 .sources files alike), or nothing.
host_mirror() {
    local suite=$1 file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        awk -v suite="$suite" '$1 == "deb" {
            i = 2
            if ($i ~ /^\[/) while ($i !~ /\]$/) i++
            if ($i ~ /^\[/ || $i ~ /\]$/) i++
            if ($(i + 1) == suite) { print $i; exit }
        }' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk -v suite="$suite" 'BEGIN { RS = ""; FS = "\n" } {
            uri = ""; found = 0; enabled = 1; deb = 0
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^URIs:/) { split(substr($i, 6), u, " "); uri = u[1] }
                if ($i ~ /^Suites:/) { n = split(substr($i, 8), s, " "); for (j = 1; j <= n; j++) if (s[j] == suite) found = 1 }
                if ($i ~ /^Types:.*(^|[ :])deb( |$)/) deb = 1
                if ($i ~ /^Enabled: *no/) enabled = 0
            }
            if (found && deb && enabled && uri != "") { print uri; exit }
        }' "$file"
    done | head -n 1
}

# Runs inside the namespace: mounts what the copy needs, runs scripts/run in it and watches it.
inside() {
    local root=$1 log=$2
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --bind "$archives" "$root/var/cache/apt/archives"

    local environment=(/usr/bin/env -i HOME=/root TERM=dumb
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
        QT_QPA_PLATFORM=offscreen "XDG_DATA_HOME=$data_home")
    mkdir -p "$root$data_home"

    # With no display at all, scripts/run says so in one line and ends, before installing anything.
    local refusal status=0
    refusal=$(chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/bin:/bin "$source_dir/scripts/run" 2>&1) ||
        status=$?
    if [ "$status" -ne 1 ] || [ "$(printf '%s\n' "$refusal" | wc -l)" -ne 1 ] ||
        [[ $refusal != "No display found"* ]]; then
        fail "scripts/run with no display should say so in one line and exit 1; it exited $status, saying: $refusal"
    fi
    say "with no display, scripts/run said so in one line and exited 1"

    # scripts/run ends by exec'ing the program, so this process becomes the analyzer.
    chroot "$root" "${environment[@]}" "$source_dir/scripts/run" >"$log" 2>&1 </dev/null &
    local run=$!
    local lock=$root$data_home/tallgrass/draws.csv.lock
    local started=$SECONDS
    while :; do
        if ! kill -0 "$run" 2>/dev/null; then
            status=0
            wait "$run" || status=$?
            tail -n 40 "$log" >&2
            fail "scripts/run ended with status $status before the analyzer started (its output is above; the whole of it was in $log). Is a package the build or the program needs missing from tg_run_packages in scripts/lib/setup.sh?"
        fi
        # The program writes its process number into the lock once it holds it; only then is
        # the lock tried, so that the check never takes it first.
        if [ -s "$lock" ]; then
            break
        fi
        if [ $((SECONDS - started)) -ge "$timeout" ]; then
            tail -n 40 "$log" >&2
            fail "scripts/run did not start the analyzer within $timeout s (its output is above)"
        fi
        sleep 2
    done
    say "scripts/run started the analyzer after $((SECONDS - started)) s"

    # held: the lock is the program's, and the program is alive.
    held() {
        local holder state
        holder=$(head -n 1 "$lock")
        [ "$holder" = "$run" ] || fail "the lock names process '$holder', not the analyzer scripts/run started ($run)"
        state=$(awk '{ print $3 }' "/proc/$run/stat" 2>/dev/null || true)
        case $state in
        "" | Z | X) fail "the analyzer ended after taking its lock; its output: $(tail -n 20 "$log")" ;;
        esac
        status=0
        flock -n -E 99 "$lock" true || status=$?
        [ "$status" -eq 99 ] || fail "the analyzer is running but does not hold $lock"
    }
    held
    case $(readlink "/proc/$run/exe") in
    */build/bin/tallgrass) ;;
    *) fail "the process holding the lock is $(readlink "/proc/$run/exe"), not build/bin/tallgrass" ;;
    esac
    sleep "$alive_seconds"
    held
    say "the analyzer is running and holds its lock $alive_seconds s later"

    # A real display needs the xcb platform plugin, which loads libraries of its own.
    local missing
    missing=$(chroot "$root" /bin/sh -c 'ldd /usr/lib/*/qt6/plugins/platforms/libqxcb.so' |
        grep 'not found' || true)
    [ -z "$missing" ] || fail "Qt's xcb platform plugin, which a real display needs, lacks libraries: $missing"

    # The companion and its renderer, which scripts/run builds beside the program.
    chroot "$root" "${environment[@]}" "$source_dir/build/bin/tallgrass-cli" render frequency \
        --out /tmp/frequency.png >>"$log" 2>&1 ||
        fail "tallgrass-cli render failed in the fresh Debian: $(tail -n 20 "$log")"
    [ "$(head -c 4 "$root/tmp/frequency.png" | od -An -c | tr -d ' ')" = '211PNG' ] ||
        fail "tallgrass-cli render wrote no PNG file"
    say "the companion rendered a view through its renderer"

    # An old .xls workbook is read by a helper program of its own, which scripts/run builds too.
    chroot "$root" "${environment[@]}" "$source_dir/build/bin/tallgrass-cli" history merge \
        "$source_dir/tests/results_files/workbook_old_xls.xls" --dry-run >>"$log" 2>&1 ||
        fail "tallgrass-cli could not read an old .xls workbook in the fresh Debian: $(tail -n 20 "$log")"
    say "the companion read an old .xls workbook through its reader"

    kill "$run"
    wait "$run" 2>/dev/null || true

    # On a real X display (this machine's Xvfb, the copy's own libraries) the program must paint
    # its main window; TALLGRASS_EXIT_AFTER_FIRST_PAINT=1 makes it say so and end.
    local display=$root/tmp/xvfb-display waited=0
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$display" 2>"$root/tmp/xvfb.log" &
    local server=$!
    while [ ! -s "$display" ]; do
        kill -0 "$server" 2>/dev/null || fail "Xvfb did not start: $(cat "$root/tmp/xvfb.log")"
        [ "$waited" -lt 100 ] || fail "Xvfb did not start within 10 s"
        sleep 0.1
        waited=$((waited + 1))
    done
    mkdir -p "$root/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    local painted
    painted=$(timeout 60 chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/bin:/bin \
        DISPLAY=":$(cat "$display")" XDG_DATA_HOME=/tmp/tallgrass-data-x11 \
        TALLGRASS_EXIT_AFTER_FIRST_PAINT=1 "$source_dir/build/bin/tallgrass" 2>>"$log") ||
        fail "the program did not paint its window on a real X display (Xvfb): $(tail -n 20 "$log")"
    [ "$painted" = "main window painted" ] ||
        fail "the program ended on a real X display (Xvfb) without painting its window: $painted"
    say "on a real X display (Xvfb) the program painted its main window"
    kill "$server"
    wait "$server" 2>/dev/null || true
    umount "$root/tmp/.X11-unix"
    umount "$root/var/cache/apt/archives"
    umount -R "$root/dev"
    umount "$root/proc"
}

if [ "${1:-}" = --inside ]; then
    archives=$4
    inside "$2" "$3"
    exit 0
fi

[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot and mounts); CI runs it as root"
source "$repo/scripts/lib/setup.sh"
# Xvfb gives the copy a real X display for a moment.
tg_install_packages debootstrap xvfb
command -v unshare >/dev/null || fail "unshare (util-linux) is missing"

command -v git >/dev/null || fail "git is missing: it lists the files to copy into the fresh Debian"

mkdir -p "$cache" "$archives/partial"
# One run at a time: they share the base and the package cache.
exec 9>"$cache/lock"
if ! flock -n 9; then
    say "waiting for another run to finish with $cache"
    flock 9
fi

work=$(mktemp -d /var/tmp/tallgrass-fresh-debian-run.XXXXXX)
namespace=
# Nothing is deleted while anything below the work folder is mounted, and rm stays on its file
# system in any case.
cleanup() {
    local status=$?
    # unshare ignores SIGTERM while it waits, and the namespace's first process ignores what it
    # does not handle; killing unshare makes the kernel kill that process (--kill-child), and with
    # it every process of the namespace, whose mounts then go too.
    if [ -n "$namespace" ] && kill -0 "$namespace" 2>/dev/null; then
        kill -KILL "$namespace" 2>/dev/null || true
        wait "$namespace" 2>/dev/null || true
    fi
    # The copy's mounts were only ever seen inside the namespace; this is the last guard.
    local mounted
    mounted=$(findmnt -rn -o TARGET | grep -F "$work" | tr '\n' ' ' || true)
    if [ -n "$mounted" ]; then
        echo "fresh Debian: $work is left in place, as these are still mounted in it: $mounted" >&2
    else
        # A killed process of the copy may still be ending for a moment.
        rm -rf --one-file-system "$work" 2>/dev/null || { sleep 2 && rm -rf --one-file-system "$work"; }
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mirror=$(host_mirror "$suite")
mirror=${mirror:-http://deb.debian.org/debian}
security=$(host_mirror "$suite-security")
begun=$SECONDS

if [ ! -f "$base" ]; then
    say "making the base with debootstrap from $mirror (once; kept in $base)"
    # In a mount namespace of its own, so that whatever debootstrap mounts ends with it.
    status=0
    unshare --mount --propagation private \
        debootstrap --variant=minbase "$suite" "$work/base" "$mirror" >"$cache/debootstrap.log" 2>&1 9>&- ||
        status=$?
    if [ "$status" -ne 0 ]; then
        [ ! -f "$work/base/debootstrap/debootstrap.log" ] ||
            cat "$work/base/debootstrap/debootstrap.log" >>"$cache/debootstrap.log"
        tail -n 20 "$cache/debootstrap.log" >&2
        fail "debootstrap could not make a minimal Debian 12 from $mirror (status $status; its output is above): is the mirror reachable?"
    fi
    tar -C "$work/base" --numeric-owner -cf "$base.tmp" .
    mv "$base.tmp" "$base"
    rm -rf --one-file-system "$work/base"
    say "base made in $((SECONDS - begun)) s"
fi

root=$work/root
mkdir "$root"
tar -C "$root" --numeric-owner -xf "$base"
{
    echo "deb $mirror $suite main"
    echo "deb $mirror $suite-updates main"
    [ -z "$security" ] || echo "deb $security $suite-security main"
} >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root$source_dir"
# The tracked files as they are now, so that a change can be tried before it is committed.
git -c safe.directory="$repo" -C "$repo" ls-files -z |
    tar -C "$repo" --null -T - --ignore-failed-read -cf - |
    tar -C "$root$source_dir" -xf -

say "running scripts/run in a fresh copy ($work)"
unshare --mount --pid --fork --kill-child --mount-proc --propagation private \
    "$repo/tests/fresh_debian_run.sh" --inside "$root" "$cache/last-run.log" "$archives" 9>&- &
namespace=$!
status=0
wait "$namespace" || status=$?
namespace=
[ "$status" -eq 0 ] || exit "$status"
say "passed in $((SECONDS - begun)) s"
