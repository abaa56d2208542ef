#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Idempotent and quiet: the package lists are refreshed only when a package is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  clang libclang-rt-14-dev
  qt6-base-dev libgl-dev qt6-translations-l10n shared-mime-info
  zlib1g-dev libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont fonts-ipaexfont libharfbuzz-dev
  python3-olefile libgsf-bin lame python3-mutagen python3-html5lib
  imagemagick zbar-tools xvfb
  libcups2-dev cups-daemon poppler-utils
  libcdio-dev libxml2-utils
  libavformat-dev libavcodec-dev libswscale-dev
  libsane-dev libsane1
  xdg-utils
  adwaita-icon-theme
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null 2>&1; then
  "${sudo_cmd[@]}" apt-get update -qq >/dev/null
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
