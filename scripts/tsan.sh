#!/usr/bin/env bash
# Runs the tests of every layer on a ThreadSanitizer build (build-tsan/): the loading thread
# (lime.system.ThreadPool), the audio device's opening thread and SDL's mixing thread. The
# end-to-end tests and fuzzing stay with scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build-tsan -DQUILLFEN_TSAN=ON -DQUILLFEN_TESTS=ON -DQUILLFEN_BENCH=OFF
ctest --test-dir build-tsan --output-on-failure -j "$(nproc)" --timeout 600 -LE e2e
