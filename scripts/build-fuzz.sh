#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz/ with clang's libFuzzer (extra CMake options after),
# the one configuration that the test command and scripts/fuzz.sh share. Line tables are enough
# for the sanitizers' reports to name files and lines; the assertions stay on. A unity build.
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ QUILLFEN_TARGETS=fuzz_all bash scripts/build.sh build-fuzz -DQUILLFEN_FUZZ=ON \
  -DQUILLFEN_TESTS=OFF -DQUILLFEN_BENCH=OFF \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DCMAKE_UNITY_BUILD=ON "$@"
