#!/usr/bin/env bash
# Builds the fuzz targets under libFuzzer with the address and undefined-behaviour sanitizers
# and runs every target for SECONDS_PER_TARGET (600 by default), several at once, bounded by
# the cores. New inputs are merged, minimised, into tests/fuzz/corpus/<name>; crashes,
# time-outs, leaks and out-of-memory inputs land in BUILD_DIR/findings/<name>/.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [BUILD_DIR]
#   FUZZ_JOBS=N   targets at once (default: the number of cores, at most 8)
#   FUZZ_TARGETS="records pcm"   only these targets
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
build=${2:-$root/build-fuzz}
cores=$(nproc)
jobs=${FUZZ_JOBS:-$((cores < 8 ? cores : 8))}
corpora=$root/tests/fuzz/corpus

if ! command -v clang++-14 >/dev/null || ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  "$root/scripts/install-deps.sh" --with-fuzz
fi

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCORVELLE_FUZZ=ON \
  -DCORVELLE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=${FUZZ_TARGETS:-$(cd "$root/tests/fuzz" && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')}
ninja -C "$build" -j"$cores" $(for t in $targets; do echo "fuzz_$t"; done)

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# One target: runs until its time is up, starting again after each finding (at most 20).
run_target() {
  local name=$1 bin=$build/fuzz/fuzz_$1
  local work=$build/work/$name findings=$build/findings/$name logs=$build/logs/$name
  rm -rf "$work" "$logs" "$findings"
  mkdir -p "$work" "$findings" "$logs"
  local end=$((SECONDS + seconds)) run=0 execs=0 rate=0 cov=0
  while [ $((end - SECONDS)) -gt 0 ] && [ $run -lt 20 ]; do
    run=$((run + 1))
    "$bin" -max_total_time=$((end - SECONDS)) -timeout=10 -rss_limit_mb=1536 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$work" "$corpora/$name" \
      >"$logs/run$run.log" 2>&1 || true
    local n
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/run$run.log" | tail -1)
    execs=$((execs + ${n:-0}))
  done
  # Minimised merge of the old corpus and what was found into a fresh one.
  local merged=$build/merged/$name
  rm -rf "$merged" && mkdir -p "$merged"
  "$bin" -merge=1 -timeout=10 -rss_limit_mb=1536 "$merged" "$corpora/$name" "$work" \
    >"$logs/merge.log" 2>&1
  if [ "$(ls "$merged" | wc -l)" -gt 300 ]; then
    # Too many for the repository: keep one input per edge instead of per hit count.
    rm -rf "$merged" && mkdir -p "$merged"
    "$bin" -merge=1 -use_counters=0 -timeout=10 -rss_limit_mb=1536 "$merged" \
      "$corpora/$name" "$work" >>"$logs/merge.log" 2>&1
  fi
  if [ -n "$(ls -A "$merged")" ]; then
    rm -rf "${corpora:?}/$name" && mv "$merged" "$corpora/$name"
  fi
  cov=$(grep -o 'cov: [0-9]*' "$logs"/run*.log | awk '{print $2}' | sort -n | tail -1)
  rate=$((execs / (seconds > 0 ? seconds : 1)))
  local found
  found=$(find "$findings" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'leak-*' \
    -o -name 'oom-*' -o -name 'slow-unit-*' \) | wc -l)
  printf '%s %s %s %s %s %s\n' "$name" "$execs" "$rate" "${cov:-0}" \
    "$(ls "$corpora/$name" | wc -l)" "$found" >"$logs/summary"
}

running=0
for t in $targets; do
  run_target "$t" &
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

printf '%-12s %14s %9s %9s %8s %9s\n' target executions exec/s coverage corpus findings
for t in $targets; do
  read -r name execs rate cov corpus found <"$build/logs/$t/summary"
  printf '%-12s %14s %9s %9s %8s %9s\n' "$name" "$execs" "$rate" "$cov" "$corpus" "$found"
done
if find "$build/findings" -type f ! -name 'slow-unit-*' | grep -q .; then
  echo "findings are in $build/findings"
fi
