#!/bin/sh
# Builds PULSIDOR and starts it.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
exec "${BUILD_DIR:-$top/build}/app/pulsidor"
