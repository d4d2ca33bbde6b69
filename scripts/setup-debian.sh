#!/bin/sh
# Installs, by name from Debian, every package needed to build, run, test and
# package PULSIDOR on a Debian 12 machine. Run it as root or through sudo.
set -eu

if [ "$(id -u)" -ne 0 ]; then
    exec sudo "$0" "$@"
fi

here=$(cd "$(dirname "$0")" && pwd)

packages="
  build-essential cmake ninja-build pkg-config dpkg-dev file clang-format binutils
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools libqt6svg6-dev libgl-dev
  qt6-documentation-tools assistant-qt6 libqt6sql6-sqlite
  fonts-liberation fontconfig
  cups cups-client cups-daemon cups-filters libcups2-dev
  xvfb xauth x11-utils xdotool imagemagick poppler-utils hyperfine time
  desktop-file-utils appstream
  qt6-translations-l10n dbus at-spi2-core
"

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $packages

# Map the fonts the windows were designed with onto free ones.
install -D -m 644 "$here/../resources/fonts/61-pulsidor-fonts.conf" \
    /etc/fonts/conf.d/61-pulsidor-fonts.conf
fc-cache -f >/dev/null 2>&1 || true
