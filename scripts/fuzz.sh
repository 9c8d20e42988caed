#!/usr/bin/env bash
# Fuzzes every target of fuzz/ for SECONDS each (default 600), as many at once as the machine has
# cores (QUILLFEN_FUZZ_JOBS overrides), on the instrumented build in build-fuzz/. Each target's
# grown corpus and its findings stay outside the clone between runs, in
# ${QUILLFEN_FUZZ_HOME:-${XDG_CACHE_HOME:-$HOME/.cache}/quillfen-fuzz}/<target>/. A target that
# stops on a finding is started again on its corpus until its time is up.
# Prints one line per target: executions, executions per second, coverage and every crash, leak,
# timeout or out-of-memory with the input file that shows it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${QUILLFEN_FUZZ_JOBS:-$(nproc)}
home=${QUILLFEN_FUZZ_HOME:-${XDG_CACHE_HOME:-$HOME/.cache}/quillfen-fuzz}
source=$PWD/fuzz

bash scripts/setup.sh
bash scripts/build-fuzz.sh
bin=$PWD/build-fuzz/fuzz

# Runs one target for its seconds; its log of every start is <target>/run.log. The timeout is a
# hang's: the largest inputs the readers accept by design (a 64 Mpx picture, a million nulls) take
# seconds each under the sanitizers, more on a loaded machine.
fuzz_one() {
  local name=$1 dir=$home/$1
  mkdir -p "$dir/corpus" "$dir/findings"
  : > "$dir/run.log"
  local dict=()
  [[ -f $source/dict/$name.dict ]] && dict=(-dict="$source/dict/$name.dict")
  local end=$((SECONDS + seconds)) starts=0
  while ((SECONDS < end && starts < 50)); do
    starts=$((starts + 1))
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$source/lsan.supp \
      "$bin/fuzz_$name" -max_total_time=$((end - SECONDS)) -timeout=30 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$dir/findings/" "${dict[@]}" \
      "$dir/corpus" "$source/corpus/$name" >> "$dir/run.log" 2>&1 || true
  done
}

# The table row of one target, from its log.
report_one() {
  local name=$1 log=$home/$1/run.log
  awk -v name="$name" '
    /^stat::number_of_executed_units:/ { runs += $2 }
    /^stat::average_exec_per_sec:/ { if ($2 > 0) time += last_runs / $2 }
    /^stat::number_of_executed_units:/ { last_runs = $2 }
    / (cov|ft): / { for (i = 1; i <= NF; ++i) { if ($i == "cov:") cov = $(i + 1); if ($i == "ft:") ft = $(i + 1) } }
    # libFuzzer names each finding by its kind: crash-, leak-, timeout-, oom-, slow-unit-.
    /Test unit written to / {
      kind = $NF; sub(/.*\//, "", kind); sub(/-[0-9a-f]+$/, "", kind)
      found = found sprintf("\n    %-9s %s", kind, $NF)
    }
    END {
      printf "%-22s %12d %9d %7s %8s%s\n", name, runs, (time > 0 ? runs / time : 0), cov, ft, found
    }' "$log"
}

# QUILLFEN_FUZZ_TARGETS="JsonFuzz ManifestFuzz" fuzzes only those.
names=()
for src in "$source"/*.cpp; do names+=("$(basename "$src" .cpp)"); done
if [[ -n ${QUILLFEN_FUZZ_TARGETS:-} ]]; then read -ra names <<< "$QUILLFEN_FUZZ_TARGETS"; fi
echo "Fuzzing ${#names[@]} targets for $seconds s each, $jobs at once; corpora and findings in $home"
running=0
for name in "${names[@]}"; do
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$name" &
  running=$((running + 1))
done
wait

printf "%-22s %12s %9s %7s %8s\n" target executions exec/s cov ft
for name in "${names[@]}"; do report_one "$name"; done
