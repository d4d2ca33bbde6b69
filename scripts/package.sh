#!/bin/sh
# Builds PULSIDOR in Release and makes its Debian package,
# build-package/pulsidor_<version>_<arch>.deb.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-package"
BUILD_DIR="$build" BUILD_TYPE=Release "$top/scripts/build.sh" -DBUILD_TESTING=OFF
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/pulsidor_*.deb)

# The packaged program needs no run path: its libraries are the system's.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
if readelf -d "$unpacked/usr/bin/pulsidor" | grep -E '\((RUNPATH|RPATH)\)'; then
    echo "package.sh: the packaged program has a run path" >&2
    exit 1
fi
echo "$deb"
