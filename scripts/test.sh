#!/usr/bin/env bash
# Installs what is missing, builds once, and runs every test through CTest in parallel.
# QUILLFEN_SANITIZE=1 runs the same tests on an AddressSanitizer + UBSan build instead.
# QUILLFEN_FUZZ_SECONDS sets how long each fuzz target runs (default 15; 0 skips fuzzing).
# The Windows build (build-windows/) runs its tests under Wine in either case.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
fuzz_seconds=${QUILLFEN_FUZZ_SECONDS:-15}
if [[ "${QUILLFEN_SANITIZE:-0}" == 1 ]]; then
  dir=build-asan
  # RelWithDebInfo's flags without its NDEBUG: the tests run with the assertions on.
  bash scripts/build.sh "$dir" -DQUILLFEN_SANITIZE=ON -DQUILLFEN_TESTS=ON -DQUILLFEN_BENCH=OFF \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g"
else
  dir=build
  # Options named explicitly, whatever the folder was configured with before (the players' builds
  # have folders of their own). The checks need neither debug information nor full optimisation,
  # which together cost a third of the compile; they do need the assertions, so no NDEBUG. As a
  # unity build (the sources of a target compiled a few at a time, in one file) the compile takes
  # half as long on two cores.
  bash scripts/build.sh "$dir" -DQUILLFEN_SANITIZE=OFF -DQUILLFEN_TESTS=ON -DQUILLFEN_BENCH=ON \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1" -DCMAKE_UNITY_BUILD=ON
fi
# Fuzz targets need clang's libFuzzer: a build of their own, run by CTest beside the rest.
if [[ "$fuzz_seconds" != 0 ]]; then
  bash scripts/build-fuzz.sh -DQUILLFEN_FUZZ_SECONDS="$fuzz_seconds"
fi

# The Windows build: the game folder with its native module, cross-compiled with mingw-w64 (the
# libraries once per machine, scripts/windows-deps.sh), here without optimisation and as a unity
# build, which halves its compile; CTest runs its test programs and the game under Wine.
bash scripts/build.sh build-windows -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="-O0 -g0" -DCMAKE_CXX_FLAGS="-O0 -g0" -DCMAKE_UNITY_BUILD=ON \
  -DQUILLFEN_TESTS=ON -DQUILLFEN_BENCH=OFF

status=0
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300 || status=$?
ctest --test-dir build-windows --output-on-failure -j "$jobs" --timeout 300 || status=$?
if [[ "$fuzz_seconds" != 0 ]]; then
  ctest --test-dir build-fuzz --output-on-failure -j "$jobs" --timeout 600 || status=$?
fi
exit $status
