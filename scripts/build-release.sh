#!/usr/bin/env bash
# Builds the game as players get it, into a folder of its own that the test command never touches:
#   bash scripts/build-release.sh linux|windows
# build-release/ or build-windows-release/ (cross-built with mingw-w64): optimised, without
# assertions, without tests and benchmarks, the programs' debug information split off into the
# folder's debug/. The settings are passed at every run, so the folder holds the release whatever
# was configured there before; an up-to-date folder builds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
case ${1:-} in
linux) dir=build-release; cross=() ;;
windows) dir=build-windows-release; cross=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake") ;;
*) echo "usage: $0 linux|windows" >&2; exit 2 ;;
esac
# CMake's RelWithDebInfo flags, named so that no flag cached in the folder stays.
bash scripts/build.sh "$dir" "${cross[@]}" -DCMAKE_UNITY_BUILD=OFF -DQUILLFEN_SPLIT_DEBUG=ON \
  -DCMAKE_C_FLAGS="" -DCMAKE_CXX_FLAGS="" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g -DNDEBUG" \
  -DQUILLFEN_SANITIZE=OFF -DQUILLFEN_TESTS=OFF -DQUILLFEN_BENCH=OFF
