#!/usr/bin/env bash
# Installs what building and running the game needs (only what is missing), builds the players'
# game in build-release/ (scripts/build-release.sh: later runs build only what changed), and starts
# it from that build's output folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh play
bash scripts/build-release.sh linux
exec build-release/game/quillfen "$@"
