#!/usr/bin/env bash
# Installs the Debian packages Tokora needs to build, run and test, when any is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config
  qtbase5-dev libqt5sql5-mysql libqt5svg5
  mariadb-server mariadb-client libmariadb-dev
  libkreport3-dev libkreport3-plugin-barcode libkf5coreaddons-dev
  zlib1g-dev libfreexl-dev libgsf-1-dev libkf5archive-dev libxlsxwriter-dev python3 python3-xlwt poppler-utils
  fonts-dejavu-core
)
if [ "${1:-}" = "--with-dev" ]; then
  packages+=(xvfb xdotool imagemagick x11-utils clang libclang-rt-14-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Memasang paket: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
