#!/bin/sh
# Builds PULSIDOR for 64-bit Windows on Debian, with Debian's MinGW-w64 and a
# Qt for Windows built with it, and makes in build-windows/ (or $BUILD_DIR):
#
#   pulsidor-<version>-x64.msi            the Windows Installer package
#   pulsidor-<version>-windows-x64.zip    the same folder, to unpack anywhere
#
#   package-windows.sh [QT_KIT]
#
# QT_KIT is the Qt for Windows: its archive (qt-6.4.2-mingw-w64-x86_64.tar.xz)
# or the folder it was unpacked into; by default $PULSIDOR_QT_WINDOWS, else
# the archive in ../shared/windows beside this source tree. An archive is
# unpacked into the build folder (kit/), never into the source tree.
# Further CMake options may follow in $PULSIDOR_WINDOWS_CMAKE_OPTIONS.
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
# shellcheck disable=SC2086
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DPULSIDOR_WERROR=ON ${PULSIDOR_WINDOWS_CMAKE_OPTIONS:-}
cmake --build "$build" --parallel
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

# The program's folder, as it is installed.
stage="$build/stage"
rm -rf "$stage"
cmake --install "$build" --prefix "$stage/PULSIDOR" >/dev/null
x86_64-w64-mingw32-strip "$stage/PULSIDOR/Pulsidor.exe"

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

zip="$build/pulsidor-$version-windows-x64.zip"
rm -f "$zip"
(cd "$stage" && zip -q -r -X "$zip" PULSIDOR)
echo "$msi"
echo "$zip"
