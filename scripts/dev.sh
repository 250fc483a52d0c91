#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 rodheat developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and runs rodheat on Debian 12 or 13.
#
#   bash scripts/dev.sh run    install what is missing, build, start the program
#   bash scripts/dev.sh test   install what is missing, build, run every test,
#                              then again under AddressSanitizer and UBSan,
#                              and print the benchmark figures
#   bash scripts/dev.sh test-other-release
#                              build and run the tests once more in a root of
#                              the other Debian release (13 on 12, 12 on 13),
#                              made with debootstrap from this machine's mirror
#
# The tests that need a display or a sound server get a private Xvfb and a
# private PulseAudio with a null sink, started here and stopped on exit.  The
# screen-reader test starts its own private D-Bus session (dbus-run-session),
# on which the accessibility bus and Orca run and end with the test.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

build_packages=(
    g++ cmake make pkg-config
    qt6-base-dev libpulse-dev libjpeg62-turbo-dev libgl-dev libx11-dev libxrandr-dev libice-dev
    fonts-liberation
)
test_packages=(
    libgtest-dev libbenchmark-dev libx11-dev libxdamage-dev libxtst-dev libsm-dev valgrind qt6-tools-dev
    xvfb xauth x11-utils x11-xserver-utils xdotool xclip dbus dbus-x11
    openbox xfwm4 mutter kwin-x11 sway weston qt6-wayland
    pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber
    desktop-file-utils appstream appstream-compose dpkg-dev debootstrap
    lintian reuse man-db debhelper devscripts git
    locales fonts-liberation2
    at-spi2-core python3-pyatspi orca libespeak-ng1
)

# The packages under their names in RELEASE (a Debian codename).
packages_for() {
    local release=$1 package
    shift
    for package in "$@"; do
        echo "$package"
        # Debian 13 moved the narrow Liberation Sans out of fonts-liberation.
        [ "$package" = fonts-liberation ] && [ "$release" != bookworm ] && echo fonts-liberation-sans-narrow
    done
    return 0
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

configure_and_build() {
    local dir=$1; shift
    cmake -S "$root" -B "$root/build/$dir" "$@" >/dev/null
    cmake --build "$root/build/$dir" -j "$jobs"
}

service_dir=
xvfb_pid=
pulse_pid=
bus_pid=

stop_services() {
    local pid
    for pid in "$pulse_pid" "$bus_pid" "$xvfb_pid"; do
        [ -z "$pid" ] || { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; } || true
    done
    pulse_pid= bus_pid= xvfb_pid=
    [ -z "$service_dir" ] || rm -rf "$service_dir"
    service_dir=
}

# A private Xvfb of the given size on the first free display, as DISPLAY.
start_xvfb() {
    local display=99
    # A server in another root of this machine shows only by its abstract
    # socket, which all roots share.
    while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ] \
        || grep -q "@/tmp/.X11-unix/X${display}\$" /proc/net/unix 2>/dev/null; do
        display=$((display + 1))
    done
    # A white root, so that tests can tell the black backdrop from the bare
    # screen; no reset when the last client leaves, which would turn the next
    # test's connection away.
    Xvfb ":$display" -screen 0 "$1x24" -wr -noreset -nolisten tcp >"$service_dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$display"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || { cat "$service_dir/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }
}

start_services() {
    service_dir=$(mktemp -d /tmp/rodheat-services.XXXXXX)

    start_xvfb 1280x1024

    # A session bus of the tests' own: without one, every program started
    # would launch a bus of its own on the display and leave it behind.
    dbus-daemon --session --nofork --print-address=3 3>"$service_dir/bus" &
    bus_pid=$!
    for _ in $(seq 50); do [ -s "$service_dir/bus" ] && break; sleep 0.1; done
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$service_dir/bus")
    export DBUS_SESSION_BUS_ADDRESS

    mkdir -p "$service_dir/pulse" "$service_dir/home"
    HOME="$service_dir/home" XDG_RUNTIME_DIR="$service_dir/pulse" \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=file:"$service_dir/pulse.log" \
        --load="module-native-protocol-unix socket=$service_dir/pulse/native auth-anonymous=1" \
        --load="module-null-sink sink_name=rodheat_null rate=44100 channels=2" \
        --load="module-always-sink" >/dev/null 2>&1 &
    pulse_pid=$!
    export PULSE_SERVER="unix:$service_dir/pulse/native"
    export RODHEAT_TEST_SINK=rodheat_null
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    pactl info >/dev/null 2>&1 || { cat "$service_dir/pulse.log"; echo "PulseAudio did not start" >&2; exit 1; }
}

# A Czech desktop's C library: the cs_CZ.UTF-8 locale, built from the
# sources of the locales package into the service folder, for the tests
# alone (LOCPATH); the machine's own locales stay as they are.  The tests
# that check texts run under it, where printf writes a decimal comma.
make_czech_locale() {
    local dir=$service_dir/locale
    mkdir -p "$dir"
    # localedef may warn with a non-zero status and still write the locale.
    localedef -i cs_CZ -f UTF-8 "$dir/cs_CZ.UTF-8" >"$service_dir/localedef.log" 2>&1 || true
    if [ ! -e "$dir/cs_CZ.UTF-8/LC_NUMERIC" ]; then
        cat "$service_dir/localedef.log" >&2
        echo "could not build the cs_CZ.UTF-8 locale" >&2
        exit 1
    fi
    export LOCPATH=$dir
    export RODHEAT_CS_LOCALE=cs_CZ.UTF-8
}

# CTest counts a skipped test as no failure; here every test is expected to
# run, so one that did not fails the command.
run_ctest() {
    local dir=$1; shift
    local log="$service_dir/ctest.log" status=0
    ctest --test-dir "$dir" "$@" 2>&1 | tee "$log" || status=$?
    if grep -q "The following tests did not run" "$log"; then
        echo "Some tests did not run (listed above)." >&2
        status=1
    fi
    return "$status"
}

# The suite once more, on the other Debian release, in a root of its own:
# debootstrap from the mirror this machine's apt sources name, the same
# packages, one build (-Werror) and the tests, without the sanitizer repeat,
# the package-in-a-root test and the benchmarks, which the machine's own
# release has run.  The root with its packages installed is kept as an
# uncompressed tarball (quicker to write than to compress) in
# /var/cache/rodheat, one per release and package list, so that the next run
# on this machine only unpacks it; so is the compiler cache the build in the
# root uses.
cache=/var/cache/rodheat
other=
other_root=
other_root_mounted=()
other_root_job=
other_tarball=
other_mirror=
other_packages=()

# Which release, mirror, packages and tarball; false where this machine is
# neither Debian 12 nor 13.
plan_other_release() {
    local own mirror key
    own=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    case "$own" in
    bookworm) other=trixie ;;
    trixie) other=bookworm ;;
    *) echo "the other release's stage knows Debian 12 and 13, not '$own'" >&2; return 1 ;;
    esac
    # shellcheck source=scripts/apt-mirror.sh
    source "$root/scripts/apt-mirror.sh"
    mirror=${RODHEAT_DEB_MIRROR:-$(apt_mirror "$own")} \
        || { echo "no apt source of this machine names a mirror for $own (set RODHEAT_DEB_MIRROR)" >&2; return 1; }
    other_mirror=$mirror
    mapfile -t other_packages < <(packages_for "$other" "${build_packages[@]}" "${test_packages[@]}" ccache | sort -u)
    key=$(printf '%s\n' "$other" "${other_packages[@]}" | sha256sum | cut -c1-16)
    other_tarball=$cache/root-$other-$key.tar
    mkdir -p "$cache/ccache-$other"
    other_root=$(mktemp -d /var/tmp/rodheat-$other.XXXXXX)
    # Open to all, as / is: the tests run some programs as nobody.
    chmod 755 "$other_root"
}

unmount_other_root() {
    local i
    for ((i = ${#other_root_mounted[@]} - 1; i >= 0; i--)); do
        umount "${other_root_mounted[i]}" 2>/dev/null || umount -l "${other_root_mounted[i]}" || true
    done
    other_root_mounted=()
}

leave_other_root() {
    if [ -n "$other_root_job" ]; then
        # Its apt-get first, then the job itself, which unmounts what it mounted.
        pkill -TERM -P "$other_root_job" 2>/dev/null || true
        kill "$other_root_job" 2>/dev/null || true
        wait "$other_root_job" 2>/dev/null || true
        other_root_job=
    fi
    unmount_other_root
    if [ -n "$other_root" ] && [ -d "$other_root" ]; then
        # Never delete through something still mounted inside the root.
        if awk -v r="$other_root/" 'index($2 "/", r) == 1 { found = 1 } END { exit !found }' /proc/mounts; then
            echo "left $other_root in place: something is still mounted inside it" >&2
        else
            rm -rf "$other_root"
        fi
        rm -f "$other_root.log"
    fi
    other_root=
}

mount_in_other_root() {
    local from=$1 to=$other_root$2
    mkdir -p "$to"
    mount --bind "$from" "$to"
    other_root_mounted+=("$to")
}

mount_system_in_other_root() {
    mount_in_other_root /proc /proc
    mount_in_other_root /sys /sys
    mount_in_other_root /dev /dev
    mount_in_other_root /dev/pts /dev/pts
    # Where programs share memory with the X server and with Wayland clients.
    mount_in_other_root /dev/shm /dev/shm
}

# The root with every package installed: unpacked from the tarball, or made
# and installed, then kept.  Leaves nothing mounted.
prepare_other_root() {
    trap unmount_other_root EXIT
    trap 'exit 143' TERM
    local step=$SECONDS
    if [ -f "$other_tarball" ]; then
        echo "== unpacking the Debian $other root kept in $other_tarball"
        tar -xf "$other_tarball" -C "$other_root"
        chmod 755 "$other_root"
        echo "unpacked in $((SECONDS - step)) s"
        return 0
    fi
    echo "== making a Debian $other root from $other_mirror"
    debootstrap --variant=minbase "$other" "$other_root" "$other_mirror" >"$other_root.debootstrap.log" 2>&1 \
        || { tail -n 30 "$other_root.debootstrap.log" >&2; rm -f "$other_root.debootstrap.log"; return 1; }
    rm -f "$other_root.debootstrap.log"
    echo "made in $((SECONDS - step)) s"
    # No service of a package starts inside the root.
    printf '#!/bin/sh\nexit 101\n' >"$other_root/usr/sbin/policy-rc.d"
    chmod +x "$other_root/usr/sbin/policy-rc.d"
    cp /etc/resolv.conf "$other_root/etc/resolv.conf" 2>/dev/null || true
    mount_system_in_other_root
    step=$SECONDS
    echo "== installing ${#other_packages[@]} packages in the root"
    chroot "$other_root" apt-get update -qq
    chroot "$other_root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${other_packages[@]}" >/dev/null
    chroot "$other_root" apt-get clean
    echo "installed in $((SECONDS - step)) s"
    unmount_other_root
    step=$SECONDS
    mkdir -p "$cache"
    rm -f "$cache/root-$other-"*.tar
    tar -cf "$other_tarball.part" -C "$other_root" --one-file-system . \
        && mv "$other_tarball.part" "$other_tarball"
    echo "kept as $other_tarball in $((SECONDS - step)) s"
}

# prepare_other_root beside what the machine's own release does meanwhile,
# its output kept for when it is waited for.
start_preparing_other_root() {
    prepare_other_root >"$other_root.log" 2>&1 &
    other_root_job=$!
}

wait_for_other_root() {
    local status=0
    wait "$other_root_job" || status=$?
    other_root_job=
    cat "$other_root.log"
    [ "$status" -eq 0 ] || echo "the Debian $other root could not be made (status $status)" >&2
    return "$status"
}

# The tree as it stands in the prepared root, built and tested there.
test_in_other_root() {
    local step
    mount_system_in_other_root
    # The tree as it stands, tracked files only, as a git checkout of its own:
    # the packaging tests compare the source tarball with what git tracks.
    mkdir -p "$other_root/src"
    if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        (cd "$root" && git ls-files -z --cached --others --exclude-standard \
            | xargs -0 -I{} sh -c 'test -e "$1" && printf "%s\0" "$1"' _ {} \
            | tar --null -T - -cf -) | tar -xf - -C "$other_root/src"
    else
        tar -C "$root" --exclude=./build -cf - . | tar -xf - -C "$other_root/src"
    fi
    git -C "$other_root/src" init -q
    git -C "$other_root/src" add -A
    git -C "$other_root/src" -c user.name=rodheat -c user.email=rodheat@localhost commit -q -m "tree under test"
    mount_in_other_root "$cache/ccache-$other" /ccache

    step=$SECONDS
    echo "== building and testing in the Debian $other root"
    chroot "$other_root" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/root \
        LANG=C.UTF-8 CCACHE_DIR=/ccache TERM=dumb \
        bash /src/scripts/dev.sh test-here-lean
    echo "built and tested in $((SECONDS - step)) s"
}

test_other_release() {
    if [ "$(id -u)" -ne 0 ]; then
        exec sudo bash "$root/scripts/dev.sh" test-other-release
    fi
    local started=$SECONDS
    plan_other_release
    (prepare_other_root)
    test_in_other_root
    echo "Debian $other took $((SECONDS - started)) s in all"
    leave_other_root
}

# Whatever was started or mounted is stopped and unmounted however the
# script ends.
trap 'leave_other_root; stop_services' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

case "${1:-}" in
run)
    install_missing "${build_packages[@]}"
    configure_and_build release -DCMAKE_BUILD_TYPE=Release -DRODHEAT_TESTS=OFF
    exec "$root/build/release/rodheat"
    ;;
test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    # The other Debian release's root is made while this one builds.
    if [ "$(id -u)" -eq 0 ]; then
        plan_other_release
        start_preparing_other_root
    fi
    configure_and_build ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRODHEAT_WERROR=ON
    configure_and_build asan -DCMAKE_BUILD_TYPE=Debug -DRODHEAT_WERROR=ON -DRODHEAT_SANITIZE=ON
    # Its installs would load the machine under the tests' timing.
    [ -z "$other_root_job" ] || wait_for_other_root
    start_services
    make_czech_locale
    # Every end-to-end test is expected to run here: one that cannot, for
    # want of a service, fails instead of being skipped.
    export RODHEAT_E2E_REQUIRED=1
    echo "== tests"
    # The package is also installed into a fresh Debian 12 root.
    RODHEAT_DEB_ROOT="$service_dir/debian-root" \
        run_ctest "$root/build/ci" --output-on-failure -j "$jobs"
    echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    # The packaging tests check files, not code: once is enough.  The sound
    # test's timing of twenty plays on PipeWire measures the program as users
    # run it: the sanitizers slow its sound thread past what that test is
    # about (its first word once came with a gap there), so that one case
    # runs in the build above only.
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
        UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
        run_ctest "$root/build/asan" --output-on-failure -j "$jobs" -LE packaging -E '^e2e_sound_pipewire_test$'
    echo "== benchmarks"
    "$root/build/ci/tests/bench/tick_bench" --benchmark_min_time=0.5
    RODHEAT_EXE="$root/build/ci/rodheat" "$root/build/ci/tests/bench/program_bench" 5
    # The animation at both scales, with greyscale and with subpixel font
    # smoothing, on a projector's screen, which holds the window at scale 2.
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    start_xvfb 1920x1080
    for scale in 1 2; do
        for smoothing in greyscale subpixel; do
            echo "-- scale $scale, $smoothing font smoothing"
            fonts=()
            [ "$smoothing" = subpixel ] && fonts=(FONTCONFIG_FILE="$root/tests/ui/subpixel-fonts.conf")
            env QT_SCALE_FACTOR=$scale "${fonts[@]}" RODHEAT_EXE="$root/build/ci/rodheat" \
                "$root/build/ci/tests/bench/animation_bench" 15
        done
    done
    RODHEAT_EXE="$root/build/ci/rodheat" "$root/build/ci/tests/bench/pacing_bench"
    stop_services
    # Last, the suite on the other Debian release.
    if [ -n "$other_root" ]; then
        test_in_other_root
        leave_other_root
    else
        as_root bash "$root/scripts/dev.sh" test-other-release
    fi
    ;;
test-other-release)
    test_other_release
    ;;
test-here-lean)
    # Inside test-other-release's root, where everything is installed.
    step=$SECONDS
    configure_and_build ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRODHEAT_WERROR=ON \
        -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
    echo "built in $((SECONDS - step)) s"
    start_services
    make_czech_locale
    export RODHEAT_E2E_REQUIRED=1
    echo "== tests"
    run_ctest "$root/build/ci" --output-on-failure -j "$jobs" -E '^packaging_chroot$'
    ;;
*)
    echo "usage: bash scripts/dev.sh run|test|test-other-release" >&2
    exit 2
    ;;
esac
