#!/bin/sh
# Builds PULSIDOR for 64-bit Windows on Debian, with Debian's MinGW-w64 and a
# Qt for Windows built with it, and makes in build-windows/ (or $BUILD_DIR):
#
#   pulsidor-<version>-x64.msi              the Windows Installer package
#   pulsidor-<version>-windows-x64.zip      the same folder, to unpack anywhere
#   pulsidor-<version>-windows-x64-debug.zip  the debug information of every
#                                           program and library of both, for
#                                           support (each binary names its file)
#
#   package-windows.sh [QT_KIT]
#
# QT_KIT is the Qt for Windows: its archive (qt-6.4.2-mingw-w64-x86_64.tar.xz)
# or the folder it was unpacked into; by default $PULSIDOR_QT_WINDOWS, else
# the archive in ../shared/windows beside this source tree. An archive is
# unpacked into the build folder (kit/), never into the source tree.
# Further CMake options may follow in $PULSIDOR_WINDOWS_CMAKE_OPTIONS.
#
# Given a certificate (PULSIDOR_SIGN_PKCS12, with PULSIDOR_SIGN_PASSWORD_FILE
# and, when there is one, the time-stamp server PULSIDOR_SIGN_TIMESTAMP: see
# sign-windows.sh), every program and library and the installer are signed;
# without one, the package is made unsigned, and says so.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build-windows}
kit=${1:-${PULSIDOR_QT_WINDOWS:-$top/../shared/windows/qt-6.4.2-mingw-w64-x86_64.tar.xz}}

if [ ! -e "$kit" ]; then
    echo "package-windows.sh: no Qt for Windows at $kit" >&2
    echo "give its archive or folder: scripts/package-windows.sh /path/to/qt-6.4.2-mingw-w64-x86_64.tar.xz" >&2
    exit 2
fi
mkdir -p "$build"
build=$(cd "$build" && pwd)

# The kit, unpacked once per archive.
if [ -f "$kit" ]; then
    archive=$(cd "$(dirname "$kit")" && pwd)/$(basename "$kit")
    stamp="$build/kit/.unpacked-from"
    if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$archive $(stat -c %s.%Y "$archive")" ]; then
        rm -rf "$build/kit"
        mkdir -p "$build/kit"
        tar -xJf "$archive" -C "$build/kit"
        echo "$archive $(stat -c %s.%Y "$archive")" >"$stamp"
    fi
    qt=$(find "$build/kit" -mindepth 2 -maxdepth 5 -path '*/lib/cmake/Qt6/qt.toolchain.cmake' | head -n 1)
    qt=${qt%/lib/cmake/Qt6/qt.toolchain.cmake}
else
    qt=$(cd "$kit" && pwd)
fi
if [ ! -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
    echo "package-windows.sh: $kit holds no Qt for Windows (lib/cmake/Qt6/qt.toolchain.cmake)" >&2
    exit 2
fi

# The cross build; its tests (the rules) run under Wine (tests/windows/).
# Optimised as a release, with its debug information (-g, which changes no
# code), kept apart from what is installed below.
# shellcheck disable=SC2086
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O3 -DNDEBUG -g" \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DPULSIDOR_WERROR=ON ${PULSIDOR_WINDOWS_CMAKE_OPTIONS:-}
cmake --build "$build" --parallel
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

# The program's folder, as it is installed.
stage="$build/stage"
rm -rf "$stage"
cmake --install "$build" --prefix "$stage/PULSIDOR" >/dev/null
# Every program and library goes out stripped; its debug information is kept
# apart, in a file it names (its debug link), for the debug archive.
debug="$build/debug"
rm -rf "$debug"
(cd "$stage/PULSIDOR" && find . -type f \( -iname '*.exe' -o -iname '*.dll' \) | sort) |
    while read -r binary; do
        file=${binary#./}
        mkdir -p "$debug/PULSIDOR/$(dirname "$file")"
        x86_64-w64-mingw32-objcopy --only-keep-debug "$stage/PULSIDOR/$file" \
            "$debug/PULSIDOR/$file.debug"
        x86_64-w64-mingw32-strip --strip-debug --strip-unneeded "$stage/PULSIDOR/$file"
        (cd "$debug/PULSIDOR/$(dirname "$file")" &&
            x86_64-w64-mingw32-objcopy --add-gnu-debuglink="$(basename "$file").debug" \
                "$stage/PULSIDOR/$file")
    done

if [ -n "${PULSIDOR_SIGN_PKCS12:-}" ]; then
    signing=yes
    # Signed once stripped and linked to their debug files: a signature
    # covers the file as it is installed.
    find "$stage/PULSIDOR" -type f \( -iname '*.exe' -o -iname '*.dll' \) \
        -exec "$top/scripts/sign-windows.sh" {} +
else
    signing=no
    echo "package-windows.sh: no certificate given (PULSIDOR_SIGN_PKCS12): the package is NOT signed" >&2
fi

# Every file but the program (which carries the shortcut) becomes a
# component of its own, listed from the folder.
installer="$build/installer"
# (wixl-heat names the folder of the top files ".", the folder itself.)
(cd "$stage/PULSIDOR" && find . -type f ! -name Pulsidor.exe | sed 's|^\./||' | sort) |
    wixl-heat --prefix "" --directory-ref INSTALLDIR --component-group ProgramFiles \
        --var var.SourceDir --win64 >"$installer/files.wxs"
msi="$build/pulsidor-$version-x64.msi"
rm -f "$msi"
# (wixl takes the files' sources relative to the working folder.)
(cd "$stage/PULSIDOR" &&
    wixl -a x64 -D SourceDir=. -D Win64=yes -o "$msi" "$installer/pulsidor.wxs" "$installer/files.wxs")
# What wixl does not write: the same version, built again, upgrades the one
# installed in place (one entry in the installed programs); the folder the
# last install remembered is taken right after the registry is searched for
# it, before the folders are costed; the installed programs' entry gives the
# folder (set before the product is registered); the package's summary names
# the product, in French.
# (Tables exported, changed and imported again: msibuild runs no UPDATE.)
retable() {
    msiinfo export "$msi" "$1" |
        awk -F '\t' -v key="$2" -v match_="$3" -v field="$4" -v value="$5" '
            BEGIN { OFS = "\t"; RS = "\r\n"; ORS = "\r\n" }
            NR > 3 && $key == match_ { $field = value }
            { print }' >"$installer/$1.idt"
    (cd "$installer" && msibuild "$msi" -i "$1.idt")
}
# Attributes 513: features migrated, the highest version included.
retable Upgrade 7 WIX_UPGRADE_DETECTED 5 513
retable InstallExecuteSequence 1 SetInstallLocation 3 1001
# (AppSearch is at 50, CostFinalize at 1000. Where wixl puts the removal of
# the version installed moves with the custom actions it is given: it is
# set here too, as the upgrade asks, right after InstallValidate.)
retable InstallExecuteSequence 1 UseRememberedInstallDir 3 51
retable InstallExecuteSequence 1 RemoveExistingProducts 3 1401
msiinfo export "$msi" Upgrade | grep -q "513.*WIX_UPGRADE_DETECTED" ||
    { echo "package-windows.sh: the upgrade of the same version was not set" >&2; exit 1; }
sequence=$(msiinfo export "$msi" InstallExecuteSequence | tr -d '\r')
echo "$sequence" | grep -q "^UseRememberedInstallDir	.*	51$" &&
    echo "$sequence" | grep -q "^RemoveExistingProducts		1401$" ||
    { echo "package-windows.sh: the remembered folder or the upgrade is not in its place in the sequence" >&2; exit 1; }
# (The summary by a script of its own: wixl writes "Installation Database"
# as the title, which msitools' programs cannot change.)
"$top/scripts/msi-summary.py" "$msi" "PULSIDOR $version" "PULSIDOR $version" "x64;1036"
msiinfo suminfo "$msi" | grep -qx "Title: PULSIDOR $version" ||
    { echo "package-windows.sh: the installer's title was not set" >&2; exit 1; }
# The installer last, once nothing in it changes any more.
if [ $signing = yes ]; then
    "$top/scripts/sign-windows.sh" "$msi"
fi

zip="$build/pulsidor-$version-windows-x64.zip"
rm -f "$zip"
(cd "$stage" && zip -q -r -X "$zip" PULSIDOR)
debug_zip="$build/pulsidor-$version-windows-x64-debug.zip"
rm -f "$debug_zip"
(cd "$debug" && zip -q -r -X "$debug_zip" PULSIDOR)
echo "$msi"
echo "$zip"
echo "$debug_zip"
if [ $signing = yes ]; then
    echo "signed with $PULSIDOR_SIGN_PKCS12"
else
    echo "unsigned"
fi
