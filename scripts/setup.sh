#!/usr/bin/env bash
# Installs what building, playing and testing quillfen needs on Debian (run as root). Safe to
# run again: apt-get installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libjpeg62-turbo-dev libpng-dev libvorbis-dev libfreetype-dev libfontconfig-dev
  fonts-ipafont-mincho tzdata
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  xvfb xauth xdotool x11-utils xfonts-base libx11-dev imagemagick python3
  fonts-dejavu-extra
  openbox
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  g++-mingw-w64-x86-64-posix wine64 wine googletest
  sox vorbis-tools
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  # Waits for a package run already in progress instead of failing on its lock.
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
