#!/bin/sh
# Installs, by name from Debian, every package needed to build, run, test and
# package PULSIDOR on a Debian 12 machine, the Windows program included (its
# cross compiler, Wine to test it, wixl to make its installer; the Qt for
# Windows itself is not a Debian package: see scripts/package-windows.sh).
# Run it as root or through sudo.
set -eu

if [ "$(id -u)" -ne 0 ]; then
    exec sudo "$0" "$@"
fi

packages="
  build-essential cmake ninja-build pkg-config dpkg-dev file clang clang-format binutils gdb
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools libqt6svg6-dev libgl-dev
  qt6-documentation-tools assistant-qt6 libqt6sql6-sqlite
  fonts-liberation fontconfig
  cups cups-client cups-daemon cups-filters libcups2-dev
  xvfb xauth x11-utils xdotool imagemagick poppler-utils hyperfine time
  desktop-file-utils appstream man-db
  debhelper lintian qt6-translations-l10n
  libxcb1-dev libxcb-damage0-dev
  weston qt6-wayland libweston-10-dev xkb-data
  dbus dbus-x11 at-spi2-core
  g++-mingw-w64-x86-64-posix wine wine64 wixl msitools xclip zip unzip xz-utils
  osslsigncode openssl python3 python3-gi gir1.2-libmsi-1.0
  tesseract-ocr tesseract-ocr-fra
"

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $packages
