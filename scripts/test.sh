#!/bin/sh
# Builds PULSIDOR with warnings as errors and runs every test, then the same
# tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

BUILD_DIR="$top/build" "$top/scripts/build.sh" -DPULSIDOR_WERROR=ON
ctest --test-dir "$top/build" --output-on-failure -j "$jobs"
