#!/bin/sh
# Builds PULSIDOR with warnings as errors and runs every test; then builds
# the Windows program and its installer and tests them under Wine; then
# builds the Linux tests with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs them again.
#
# A failed test runs again only when its own output carries the mark of one
# of two known faults outside the program and no mark of a failure of its
# own (scripts/outside-fault.sh), and up to twice; any other failure fails
# the run at once:
#  - Debian 12's Qt Wayland client (6.4) races between its event thread and
#    the main thread on a window's frame callback: now and then a window
#    that hides or closes aborts in libwayland ("wl_proxy_unref: Assertion
#    `proxy->refcount > 0' failed"), whatever the program does;
#  - LeakSanitizer's own tracer now and then crashes while it stops the
#    threads of a process that is ending ("Tracer caught signal 11", then
#    "LeakSanitizer has encountered a fatal error"): no leak, and no fault of
#    the test.
# A test entry or a test function that was skipped fails the run too, but
# for the skips that are part of a test's design (tests/skips-by-design.txt).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# Whether test $2's failure in CTest's log $1 of its last run is one of the
# known faults outside the program, with no failure of the test's own beside
# it (scripts/outside-fault.sh).
outside_fault() {
    sh "$top/scripts/outside-fault.sh" "$1" "$2"
}

# Fails, naming them, on the skips of build folder $1's last run, its
# retries included, that are not part of a test's design
# (scripts/check-skips.sh); says how many processes the Wayland wrapper
# ended in Qt's display teardown.
check_skips() {
    temporary="$1/Testing/Temporary"
    status=0
    sh "$top/scripts/check-skips.sh" "$temporary/console.log" "$temporary"/run-*.log || status=1
    # Processes the Wayland wrapper ended in Qt's display teardown, their
    # results written: LeakSanitizer never ran for them.
    hangs=$(cat "$temporary"/run-*.log | grep -c 'Qt Wayland display teardown hang' || true)
    [ "$hangs" -eq 0 ] ||
        echo "== $hangs test process(es) ended in Qt's Wayland display teardown; LeakSanitizer did not run for them" >&2
    return $status
}

# Runs the tests of build folder $1; on failure, the failed tests whose
# failure is an outside fault run once more, twice at most.
run_tests() {
    temporary="$1/Testing/Temporary"
    mkdir -p "$temporary"
    rm -f "$temporary"/run-*.log
    # Whole outputs in the log: the marks come at the end.
    set -- ctest --test-dir "$1" --output-on-failure --test-output-size-failed 100000000
    status=0
    "$@" -j "$jobs" | tee "$temporary/console.log" || status=1
    # Each run's log kept: a retry writes a new one of the retried alone.
    cp "$temporary/LastTest.log" "$temporary/run-0.log"
    # The pipe hides ctest's own status: its summary says it.
    grep -q '^100% tests passed' "$temporary/console.log" || status=1
    [ $status -eq 0 ] && return 0
    for try in 1 2; do
        [ -s "$temporary/LastTestsFailed.log" ] || return 1
        again=
        for failed in $(cut -d: -f2- "$temporary/LastTestsFailed.log"); do
            if ! outside_fault "$temporary/LastTest.log" "$failed"; then
                echo "== $failed failed: the run fails"
                return 1
            fi
            again="$again${again:+|}$failed"
        done
        echo "== a known fault outside the program in: $again; once more (try $try of 2)"
        retried=0
        "$@" -R "^($again)\$" | tee -a "$temporary/console.log" &&
            tail -n 40 "$temporary/console.log" | grep -q '^100% tests passed' && retried=1
        cp "$temporary/LastTest.log" "$temporary/run-$try.log"
        [ $retried -eq 0 ] || return 0
    done
    return 1
}

echo "== build and tests"
BUILD_DIR="$top/build" "$top/scripts/build.sh" -DPULSIDOR_WERROR=ON
run_tests "$top/build" || exit 1
check_skips "$top/build" || exit 1

# The same sources, tests and benchmarks built with Clang, its warnings as
# errors too (built only: the tests ran above).
echo "== build with Clang"
CC=clang CXX=clang++ BUILD_DIR="$top/build-clang" BUILD_TYPE=Debug "$top/scripts/build.sh" \
    -DPULSIDOR_WERROR=ON

# The Windows program: cross-built with the Qt for Windows (the archive in
# ../shared/windows, or the one $PULSIDOR_QT_WINDOWS names), packed into its
# installer, and tested under Wine. Without the kit it is skipped, except
# in CI, where it must be there.
kit=${PULSIDOR_QT_WINDOWS:-$top/../shared/windows/qt-6.4.2-mingw-w64-x86_64.tar.xz}
if [ -e "$kit" ]; then
    echo "== Windows: cross build, installer, tests under Wine"
    windows_start=$(date +%s)
    # Signed, as a release is, with a throwaway certificate made here: the
    # tests check every signature against it.
    signer="$top/build-windows/test-signer"
    rm -rf "$signer"
    sh "$top/tests/windows/signing/make-signer.sh" "$signer"
    PULSIDOR_SIGN_PKCS12="$signer/signer.p12" PULSIDOR_SIGN_PASSWORD_FILE="$signer/password" \
    PULSIDOR_WINDOWS_CMAKE_OPTIONS="-DPULSIDOR_LINUX_PROGRAM=$top/build/app/pulsidor -DPULSIDOR_TEST_SIGNER=$signer" \
        BUILD_DIR="$top/build-windows" "$top/scripts/package-windows.sh" "$kit"
    run_tests "$top/build-windows" || exit 1
    check_skips "$top/build-windows" || exit 1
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
check_skips "$top/build-sanitize" || exit 1
