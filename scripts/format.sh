#!/usr/bin/env bash
# Formats every C and C++ source of the project in place with the root's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
find src tests bench fuzz tools -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.c' \) \
  -print0 | xargs -0 clang-format -i --style=file
