#!/usr/bin/env bash
# Lets fuzz targets mutate their seed corpora under libFuzzer, for a fixed number of seconds
# each: scripts/fuzz.sh NAME... [SECONDS] (NAME as in fuzz/fuzz_NAME.cpp, "all" for every
# target; 60 seconds each unless given). It runs the ci preset's fuzz_corpus program, which it
# builds when needed; FUZZ_JOBS targets run at a time (default 1), FUZZ_SEED fixes libFuzzer's
# seed (CI's runs take the same one each time, so that they try the same mutations on the same
# code, as many as the machine gets through in the seconds given; by default each run takes a
# new one). What libFuzzer adds to a corpus goes to build/ci/fuzz-mutated/NAME/, what it finds
# to build/ci/fuzz-found/ (the input that failed, to be added to fuzz/corpus/NAME/ with its
# mend), each run's log beside them. The answer is 1 when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: scripts/fuzz.sh NAME... [SECONDS]" >&2; exit 2; }
[ $# -ge 1 ] || usage
seconds=60
names=()
for arg in "$@"; do
  if [[ $arg =~ ^[0-9]+$ ]]; then seconds=$arg; else names+=("$arg"); fi
done
[ ${#names[@]} -ge 1 ] || usage
if [ "${names[*]}" = all ]; then
  names=()
  for source in fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    names+=("${name#fuzz_}")
  done
fi
for name in "${names[@]}"; do
  [ -f "fuzz/fuzz_$name.cpp" ] || { echo "no fuzz target $name (fuzz/fuzz_$name.cpp)" >&2; exit 2; }
done

build=build/ci
program=$build/fuzz/fuzz_corpus
if [ "${FUZZ_NO_BUILD:-0}" != 1 ]; then
  [ -f "$build/CMakeCache.txt" ] || cmake --preset ci >/dev/null
  cmake --build --preset ci --target fuzz_corpus >/dev/null
fi
[ -x "$program" ] || { echo "no $program: build the ci preset first" >&2; exit 2; }
mkdir -p "$build/fuzz-mutated" "$build/fuzz-found"
found=$(realpath "$build/fuzz-found")

# One target: its own copy of the corpus to grow, the seeds read beside it. The line it prints
# gives the runs libFuzzer made; a finding prints the end of the log as well.
run_one() {
  local name=$1 seconds=$2 program=$3 build=$4 found=$5
  local work=$build/fuzz-mutated/$name log=$found/$name.log
  mkdir -p "$work"
  local t0=$SECONDS status=0
  SHELFWRIGHT_FUZZ_TARGET=$name "$program" -max_total_time="$seconds" -seed="${FUZZ_SEED:-0}" -timeout=30 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$found/$name-" "$work" "fuzz/corpus/$name" >"$log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ $status -eq 0 ]; then
    echo "fuzz $name: ${runs:-0} runs in $((SECONDS - t0)) s"
    rm -f "$log"
  else
    echo "fuzz $name: FOUND after ${runs:-?} runs (exit $status; log $log)"
    grep -E "^(==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)|runtime error|deadly signal|Timeout" "$log" | head -n 20
    tail -n 40 "$log"
    return 1
  fi
}
export -f run_one

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if ! printf '%s\n' "${names[@]}" |
  xargs -P "${FUZZ_JOBS:-1}" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$program" "$build" "$found"; then
  echo "fuzz: a target found an input that fails (the inputs in $found)"
  exit 1
fi
