#!/usr/bin/env bash
# Installs what quillfen needs on Debian (run as root), by set:
#   bash scripts/setup.sh play   building and running the game (scripts/play.sh)
#   bash scripts/setup.sh test   that and everything the tests, benchmarks, fuzzing, the Windows
#                                cross build and the content tools use (scripts/test.sh; the default)
# Safe to run again: apt-get installs only what is missing.
set -euo pipefail

# The compiler and build tools, the native module's libraries, the game font, and the Mesa
# drivers for the OpenGL path (a desktop has them already).
play=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libjpeg62-turbo-dev libpng-dev libvorbis-dev libfreetype-dev libfontconfig-dev
  fonts-ipafont-mincho
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0
)
test=(
  clang libclang-rt-14-dev tzdata
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  xvfb xauth xdotool x11-utils xfonts-base libx11-dev imagemagick python3
  fonts-dejavu-core fonts-dejavu-extra
  openbox
  g++-mingw-w64-x86-64-posix wine64 wine googletest
  libz-mingw-w64-dev nasm
  sox vorbis-tools
  clang-format
)

set_name=${1:-test}
case "$set_name" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}") ;;
  *) echo "usage: $0 [play|test]" >&2; exit 2 ;;
esac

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
