#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as $1, with extra CMake options after).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > "$dir.configure.log" 2>&1 \
  || { cat "$dir.configure.log"; exit 1; }
# QUILLFEN_CONFIGURE_ONLY=1 stops here (scripts/package.sh --configure-only).
[[ ${QUILLFEN_CONFIGURE_ONLY:-0} == 1 ]] && exit 0
# QUILLFEN_TARGETS narrows the build to some targets (the fuzz build needs only its own).
cmake --build "$dir" --parallel ${QUILLFEN_TARGETS:+--target $QUILLFEN_TARGETS}
