#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game from the build's output folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build -DQUILLFEN_TESTS=OFF -DQUILLFEN_BENCH=OFF
exec build/game/quillfen "$@"
