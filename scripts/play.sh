#!/usr/bin/env bash
# Installs what building and running the game needs (only what is missing), builds the game alone,
# and starts it from the build's output folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh play
bash scripts/build.sh build -DQUILLFEN_TESTS=OFF -DQUILLFEN_BENCH=OFF
exec build/game/quillfen "$@"
