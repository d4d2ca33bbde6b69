#!/bin/sh
# Builds PULSIDOR in Release and makes its Debian package,
# build-package/pulsidor_<version>_<arch>.deb.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-package"
BUILD_DIR="$build" BUILD_TYPE=Release "$top/scripts/build.sh" -DBUILD_TESTING=OFF
(cd "$build" && cpack -G DEB)
ls "$build"/pulsidor_*.deb
