# Shared set-up of scripts/run, scripts/test and scripts/fuzz: installs the Debian packages the
# build needs when any is missing, with sudo when not root. Sourced, not run.

# What scripts/run needs to build and start the program, the companion and its renderer (the run
# preset), and no more: a fresh minimal Debian 12 with these alone must get to a running
# analyzer, which CI proves in one (tests/fresh_debian_run.sh). libxcb1-dev: the window manager
# hints the program writes on X11. libzip-dev and libxml2-dev (found through pkg-config):
# results files that are workbooks (zip archives of XML parts) or saved web pages; rapidjson-dev
# (header-only, found through pkg-config): JSON exports, read with their keys in order;
# libfreexl-dev (pkg-config too): old .xls workbooks.
# fonts-dejavu-extra: the canvas font, built into the program. libcurl4-openssl-dev: history
# update and "Update from the Web" fetch results pages through libcurl, TLS verified by OpenSSL
# against the system's certificates (ca-certificates, which only libcurl4 recommends). What it
# needs at run time comes with these: Qt's xcb and offscreen platform plugins are in libqt6gui6
# with every library they load, and fonts-dejavu-extra brings fonts-dejavu-core, which the
# dialogs and menus draw with.
tg_run_packages=(g++ cmake ninja-build pkg-config qt6-base-dev libxcb1-dev libzip-dev libxml2-dev
    rapidjson-dev libfreexl-dev libcurl4-openssl-dev ca-certificates fonts-dejavu-extra)
# The fuzz target of scripts/fuzz (and so scripts/test) needs clang and its libFuzzer.
tg_fuzz_packages=(clang-14 libclang-rt-14-dev)
# Only the release preset's tests and benchmark (scripts/test): GoogleTest and Google Benchmark.
# The install check of the tests validates the desktop entry; the package check builds the
# .deb (dpkg-dev) and runs lintian and appstreamcli on it; the format check runs clang-format;
# the window tests run on Xvfb under openbox and under xfwm4 (in a D-Bus session of its own, for
# its settings), read window properties with xprop (x11-utils),
# type with xdotool and try the dialogs with the DejaVu fonts. The accessibility test reads the
# views as a screen reader does, through libatspi on the AT-SPI bus of at-spi2-core, in a D-Bus
# session of its own (dbus-run-session). The update's tests run a web server of their own in
# python3, with certificates made by openssl. The tests of the binomial and chi-square tails check
# them against Boost.Math (libboost-math-dev, header-only).
tg_test_packages=(libgtest-dev libbenchmark-dev desktop-file-utils dpkg-dev lintian appstream
    clang-format xvfb xauth openbox xfwm4 x11-utils xdotool fonts-dejavu-core at-spi2-core
    libatspi2.0-dev dbus-bin dbus-daemon python3 openssl libboost-math-dev)

tg_missing_packages() {
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            echo "$package"
        fi
    done
}

tg_install_packages() {
    local missing
    missing=$(tg_missing_packages "$@")
    [ -z "$missing" ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "These Debian packages are missing and there is no sudo to install them:" $missing >&2
            echo "Install them as root: apt-get install" $missing >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "Installing:" $missing
    # shellcheck disable=SC2086
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
}

# Parallel jobs: every core, but no more than memory allows (about 1.5 GiB a compiler).
tg_jobs() {
    local cores memory_kib by_memory
    cores=$(nproc 2>/dev/null || echo 2)
    memory_kib=$(awk '/MemAvailable/ {print $2}' /proc/meminfo 2>/dev/null || echo 4000000)
    by_memory=$((memory_kib / 1500000))
    [ "$by_memory" -lt 1 ] && by_memory=1
    [ "$by_memory" -lt "$cores" ] && cores=$by_memory
    echo "$cores"
}
