#!/bin/sh
# Builds PULSIDOR with warnings as errors and runs every test; then builds
# the Windows program and its installer and tests them under Wine; then
# builds the Linux tests with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs them again.
#
# The tests labelled wayland run on a private weston. Debian 12's Qt Wayland
# client (6.4) has a race between its event thread and the main thread on a
# window's frame callback: now and then a window that hides or closes aborts
# in libwayland ("wl_proxy_unref: Assertion `proxy->refcount > 0' failed"),
# whatever the program does. Those tests alone get up to two more tries; a
# fault of the program fails them all.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# LeakSanitizer's own tracer now and then crashes while it stops the threads
# of a process that is ending ("Tracer caught signal 11", then "LeakSanitizer
# has encountered a fatal error"): that is no leak and no fault of the test.
# When every failed test died that way, those tests run once more.
run_tests() {
    log=$(mktemp)
    { ctest --test-dir "$1" --output-on-failure -j "$jobs" -LE wayland; echo $? >"$log.status"; } |
        tee "$log"
    status=$(cat "$log.status")
    if [ "$status" -ne 0 ]; then
        failed=$(grep -c -E '\*\*\*(Failed|Exception)|\*\*\*Timeout' "$log" || true)
        tracer=$(grep -c 'LeakSanitizer has encountered a fatal error' "$log" || true)
        rm -f "$log" "$log.status"
        if [ "$failed" -gt 0 ] && [ "$tracer" -ge "$failed" ]; then
            echo "== LeakSanitizer's tracer crashed in $failed test(s): once more"
            ctest --test-dir "$1" --output-on-failure --rerun-failed || return 1
        else
            return 1
        fi
    fi
    rm -f "$log" "$log.status"
    ctest --test-dir "$1" --output-on-failure -j "$jobs" -L wayland --repeat until-pass:3 || return 1
}

echo "== build and tests"
BUILD_DIR="$top/build" "$top/scripts/build.sh" -DPULSIDOR_WERROR=ON
run_tests "$top/build" || exit 1

# The Windows program: cross-built with the Qt for Windows (the archive in
# ../shared/windows, or the one $PULSIDOR_QT_WINDOWS names), packed into its
# installer, and tested under Wine. Without the kit it is skipped, except
# in CI, where it must be there.
kit=${PULSIDOR_QT_WINDOWS:-$top/../shared/windows/qt-6.4.2-mingw-w64-x86_64.tar.xz}
if [ -e "$kit" ]; then
    echo "== Windows: cross build, installer, tests under Wine"
    windows_start=$(date +%s)
    PULSIDOR_WINDOWS_CMAKE_OPTIONS="-DPULSIDOR_LINUX_PROGRAM=$top/build/app/pulsidor" \
        BUILD_DIR="$top/build-windows" "$top/scripts/package-windows.sh" "$kit"
    ctest --test-dir "$top/build-windows" --output-on-failure -j "$jobs" || exit 1
    echo "== Windows part: $(($(date +%s) - windows_start)) s"
elif [ "${CI:-}" = true ]; then
    echo "== Windows: no Qt for Windows at $kit" >&2
    exit 1
else
    echo "== Windows: skipped, no Qt for Windows at $kit (set PULSIDOR_QT_WINDOWS)"
fi

echo "== build and tests with AddressSanitizer and UndefinedBehaviorSanitizer"
BUILD_DIR="$top/build-sanitize" BUILD_TYPE=Debug "$top/scripts/build.sh" \
    -DPULSIDOR_WERROR=ON -DPULSIDOR_SANITIZE=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_tests "$top/build-sanitize" || exit 1
