#!/bin/sh
# Builds the Debian package as scripts/package.sh makes it, into a folder of
# the build tree, runs lintian on it (no error, no warning allowed) and
# checks the unpacked package as an installed tree (check-install.sh).
#
#   check-package.sh SOURCE_DIR PACKAGE_DIR ID
#
# Skipped (status 77) without debhelper; the lintian run skipped, with the
# rest checked, without lintian.
set -eu
. "$(dirname "$0")/../support/steps.sh"
source=$1
out=$2
id=$3
here=$(cd "$(dirname "$0")" && pwd)

for tool in dpkg-buildpackage dh; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed (package debhelper)"
        exit 77
    fi
done

log="$out.log"
mkdir -p "$out"
# A whole build of the program: 12 minutes at most, within CTest's 15.
if ! bounded 720 env PACKAGE_DIR="$out" PACKAGE_JOBS="${PACKAGE_JOBS:-4}" sh "$source/scripts/package.sh" \
    >"$log" 2>&1; then
    echo "the package did not build:"
    tail -n 60 "$log"
    exit 1
fi
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
deb="$out/pulsidor_${version}_$arch.deb"
changes="$out/pulsidor_${version}_$arch.changes"
[ -f "$deb" ] || { echo "no package: $deb"; ls -l "$out"; exit 1; }

status=0
sh "$here/check-install.sh" --package "$deb" "$id" || status=1

if ! command -v lintian >/dev/null 2>&1; then
    echo "lintian is not installed: the package was not checked by it"
    [ $status -eq 0 ] && exit 77
    exit $status
fi
# Both packages (the program and its debug symbols) through their .changes.
# Lintian warns on stderr when run as root, as the CI runs it: that notice
# is no finding.
code=0
tags=$(bounded 300 lintian --fail-on error,warning "$changes" 2>&1) || code=$?
# grep ends with 1 when no line is left (no finding), 2 on an error.
filtered=0
tags=$(printf '%s\n' "$tags" | grep -v '^running with root privileges is not recommended!$') ||
  filtered=$?
[ $filtered -le 1 ] || { echo "the findings of lintian could not be read" >&2; exit 1; }
if [ $code -ne 0 ] || [ -n "$tags" ]; then
    echo "lintian (status $code):"
    printf '%s\n' "$tags"
    status=1
else
    echo "lintian: no error, no warning"
fi
# The informational and pedantic findings, for the log only.
bounded 300 lintian -I --pedantic "$changes" 2>&1 |
  grep -v '^running with root privileges is not recommended!$' || true

exit $status
