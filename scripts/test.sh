#!/usr/bin/env bash
# Builds and runs every test. PRESET=ci builds once, with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and links the fuzz targets to libFuzzer, so that the tests replay
# every fuzz corpus under libFuzzer; with FUZZ=1 every target then mutates its corpus for
# FUZZ_SECONDS seconds (scripts/fuzz.sh), and what a target finds fails the run. FUZZ=1 with
# another preset builds the fuzz preset as well and replays the corpora with it. PRESET=tsan
# builds the tests of the threaded layers only, with clang and ThreadSanitizer, and runs them.
#
# Every stage runs even when an earlier one failed (a failing test stage still lets the fuzz
# stages run), unless it needs what failed: nothing runs without a configured tree, and no test
# without a built one. The summary at the end names each stage that failed or could not run, and
# the status is 1 when any did.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
preset=${PRESET:-default}
failed_stages=()
skipped_stages=()

# stage NAME LOG COMMAND...: runs the command, its output also into LOG when one is given, and
# records the stage as failed when the command fails.
stage() {
  local name=$1 log=$2 t0=$SECONDS status=0; shift 2
  if [ -n "$log" ]; then
    "$@" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
  else
    "$@" || status=$?
  fi
  echo "== $name took $((SECONDS - t0)) s"
  if [ "$status" -ne 0 ]; then
    echo "== $name FAILED (status $status)"
    failed_stages+=("$name")
  fi
  return "$status"
}
# A command whose output only its failure needs: shown then.
quietly() {
  local output status=0
  output=$("$@" 2>&1) || status=$?
  [ "$status" -eq 0 ] || printf '%s\n' "$output"
  return "$status"
}

if ! bash scripts/deps.sh; then
  echo "== the set-up (scripts/deps.sh) failed: nothing was built or run"
  exit 1
fi
if ! stage configure "" quietly cmake --preset "$preset"; then
  echo "== the configuration of the $preset preset failed: nothing was built or run"
  exit 1
fi
# As many compiles at once as ninja would run, but no more than the memory holds: a unity batch of
# the instrumented GUI tests needs over a gigabyte.
jobs=$(nproc)
[ "$jobs" -gt 2 ] && jobs=$((jobs + 2)) || jobs=$((jobs + 1))
by_memory=$(($(awk '/^MemAvailable:/ {print $2}' /proc/meminfo) / (1536 * 1024)))
[ "$by_memory" -ge 1 ] || by_memory=1
[ "$jobs" -le "$by_memory" ] || jobs=$by_memory
# The logs are kept in the build folder, from which .ci/run repeats what failed at its end.
rm -f "build/$preset/build.log" "build/$preset/ctest.log" "build/$preset/fuzz.log"
built=1
stage build "build/$preset/build.log" cmake --build --preset "$preset" -j "$jobs" || built=0
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ $built = 1 ]; then
  stage test "build/$preset/ctest.log" ctest --preset "$preset"
else
  skipped_stages+=("test")
fi

if [ "${FUZZ:-0}" = 1 ]; then
  if grep -q '^SHELFWRIGHT_FUZZ_ONE_PROGRAM:BOOL=ON' "build/$preset/CMakeCache.txt"; then
    # The tests above replayed the corpora; now each target mutates its own for a few seconds,
    # as many at a time as there are cores.
    if [ -x "build/$preset/fuzz/fuzz_corpus" ]; then
      echo "== fuzz corpora replayed under libFuzzer by the tests (corpus.*)"
      stage fuzz-mutate "build/$preset/fuzz.log" env FUZZ_NO_BUILD=1 FUZZ_JOBS="$(nproc)" FUZZ_SEED="${FUZZ_SEED:-1}" \
        bash scripts/fuzz.sh all "${FUZZ_SECONDS:-3}"
    else
      skipped_stages+=("fuzz-mutate")
    fi
  elif grep -q '^SHELFWRIGHT_FUZZ:BOOL=ON' "build/$preset/CMakeCache.txt"; then
    # The preset's fuzz programs are libFuzzer programs: the tests above replayed their corpora.
    echo "== fuzz corpora replayed under libFuzzer by the tests (corpus.*)"
  elif stage fuzz-configure "" quietly cmake --preset fuzz && stage fuzz-build "" cmake --build --preset fuzz --target fuzz_all; then
    for target in build/fuzz/fuzz/fuzz_*; do
      [ -x "$target" ] || continue
      name=$(basename "$target"); name=${name#fuzz_}
      stage "fuzz-$name" "" "$target" -runs=0 "fuzz/corpus/$name"
    done
  else
    skipped_stages+=("the fuzz corpora's replay")
  fi
fi

echo "== all stages took $SECONDS s"

# CTest's summary once more, last, in the plain form.
summary=$(grep -E "tests passed, [0-9]+ tests failed out of [0-9]+" "build/$preset/ctest.log" 2>/dev/null | tail -n 1)
if [ -n "$summary" ]; then
  failed=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/')
  total=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/')
  echo "$summary"
  echo "$((total - failed)) passed, $failed failed"
fi
if [ ${#failed_stages[@]} -gt 0 ] || [ ${#skipped_stages[@]} -gt 0 ]; then
  [ ${#failed_stages[@]} -gt 0 ] && echo "== failed stages: ${failed_stages[*]}"
  [ ${#skipped_stages[@]} -gt 0 ] && echo "== not run, for what failed before them: ${skipped_stages[*]}"
  exit 1
fi
echo "== every stage passed"
