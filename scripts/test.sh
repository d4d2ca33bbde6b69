#!/bin/sh
# Builds PULSIDOR with warnings as errors and runs every test; then builds
# the same tests with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs them again.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== build and tests"
BUILD_DIR="$top/build" "$top/scripts/build.sh" -DPULSIDOR_WERROR=ON
ctest --test-dir "$top/build" --output-on-failure -j "$jobs"

echo "== build and tests with AddressSanitizer and UndefinedBehaviorSanitizer"
BUILD_DIR="$top/build-sanitize" BUILD_TYPE=Debug "$top/scripts/build.sh" \
    -DPULSIDOR_WERROR=ON -DPULSIDOR_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$top/build-sanitize" --output-on-failure -j "$jobs"
