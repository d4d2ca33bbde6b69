#!/bin/sh
# Makes PULSIDOR's Debian package with debhelper (debian/), in Release with
# Debian's build flags, without the tests and the benchmarks:
#
#   build-package/pulsidor_<version>_<arch>.deb          the program
#   build-package/pulsidor-dbgsym_<version>_<arch>.deb   its debug symbols
#
# The package is built from a copy of the source tree inside the package
# folder, so that nothing is written into the tree or beside it.
# PACKAGE_DIR chooses another package folder, PACKAGE_JOBS the number of
# parallel build jobs (all processors by default).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
out=${PACKAGE_DIR:-$top/build-package}
jobs=${PACKAGE_JOBS:-auto}
version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)

mkdir -p "$out"
out=$(cd "$out" && pwd)
work="$out/source"
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pulsidor-$version"

# The source tree, without the repository and the build folders (the package
# folder among them, wherever it lies in the tree).
set -- --exclude=./.git --exclude='./build*' --exclude=./out
case "$out/" in
    "$top"/*) set -- "$@" --exclude="./${out#"$top"/}" ;;
esac
(cd "$top" && tar -cf - "$@" .) | (cd "$work/pulsidor-$version" && tar -xf -)

# Binary packages only, unsigned; dpkg-buildpackage writes them beside the
# copy, into the work folder.
(cd "$work/pulsidor-$version" && dpkg-buildpackage -b -us -uc "-j$jobs")

rm -f "$out"/pulsidor*_"$version"_"$arch".deb "$out"/pulsidor_"$version"_"$arch".changes \
    "$out"/pulsidor_"$version"_"$arch".buildinfo
mv "$work"/pulsidor*_"$version"_"$arch".deb "$work"/pulsidor_"$version"_"$arch".changes \
    "$work"/pulsidor_"$version"_"$arch".buildinfo "$out"/
echo "$out/pulsidor_${version}_$arch.deb"
