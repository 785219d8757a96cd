#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, test and run Folivra.
# Quick when everything is present: dpkg is asked first, apt only runs for what is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libfreetype-dev libpng-dev libdeflate-dev libjpeg-dev zlib1g-dev libfontconfig-dev libuchardet-dev libharfbuzz-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  fonts-dejavu-core fonts-liberation fonts-wqy-zenhei fonts-urw-base35 fonts-lohit-deva fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
  xvfb xauth
  desktop-file-utils appstream dpkg-dev file man-db
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  command -v fc-cache >/dev/null && fc-cache -f >/dev/null 2>&1 || true
fi
