#!/usr/bin/env bash
# Builds and runs every test. PRESET=ci builds once, with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and links the fuzz targets to libFuzzer, so that the tests replay
# every fuzz corpus under libFuzzer; with FUZZ=1 every target then mutates its corpus for
# FUZZ_SECONDS seconds (scripts/fuzz.sh), and what a target finds fails the run. FUZZ=1 with
# another preset builds the fuzz preset as well and replays the corpora with it. PRESET=tsan
# builds the tests of the threaded layers only, with clang and ThreadSanitizer, and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${PRESET:-default}
stage() {
  local name=$1 t0=$SECONDS status=0; shift
  "$@" || status=$?
  echo "== $name took $((SECONDS - t0)) s"
  return $status
}

bash scripts/deps.sh
stage configure cmake --preset "$preset" >/dev/null
# As many compiles at once as ninja would run, but no more than the memory holds: a unity batch of
# the instrumented GUI tests needs over a gigabyte.
jobs=$(nproc)
[ "$jobs" -gt 2 ] && jobs=$((jobs + 2)) || jobs=$((jobs + 1))
by_memory=$(($(awk '/^MemAvailable:/ {print $2}' /proc/meminfo) / (1536 * 1024)))
[ "$by_memory" -ge 1 ] || by_memory=1
[ "$jobs" -le "$by_memory" ] || jobs=$by_memory
# The logs are kept in the build folder, from which .ci/run repeats what failed at its end.
rm -f "build/$preset/build.log" "build/$preset/ctest.log" "build/$preset/fuzz.log"
stage build cmake --build --preset "$preset" -j "$jobs" 2>&1 | tee "build/$preset/build.log"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
stage test ctest --preset "$preset" 2>&1 | tee "build/$preset/ctest.log"

fuzz_status=0
if [ "${FUZZ:-0}" = 1 ]; then
  if grep -q '^SHELFWRIGHT_FUZZ_ONE_PROGRAM:BOOL=ON' "build/$preset/CMakeCache.txt"; then
    # The tests above replayed the corpora; now each target mutates its own for a few seconds,
    # as many at a time as there are cores.
    echo "== fuzz corpora replayed under libFuzzer by the tests (corpus.*)"
    stage fuzz-mutate env FUZZ_NO_BUILD=1 FUZZ_JOBS="$(nproc)" FUZZ_SEED="${FUZZ_SEED:-1}" bash scripts/fuzz.sh all "${FUZZ_SECONDS:-3}" \
      2>&1 | tee "build/$preset/fuzz.log" || fuzz_status=1
  elif grep -q '^SHELFWRIGHT_FUZZ:BOOL=ON' "build/$preset/CMakeCache.txt"; then
    # The preset's fuzz programs are libFuzzer programs: the tests above replayed their corpora.
    echo "== fuzz corpora replayed under libFuzzer by the tests (corpus.*)"
  else
    stage fuzz-configure cmake --preset fuzz >/dev/null
    stage fuzz-build cmake --build --preset fuzz --target fuzz_all
    for target in build/fuzz/fuzz/fuzz_*; do
      [ -x "$target" ] || continue
      name=$(basename "$target"); name=${name#fuzz_}
      stage "fuzz-$name" "$target" -runs=0 "fuzz/corpus/$name"
    done
  fi
fi

echo "== all stages took $SECONDS s"

# CTest's summary once more, last, in the plain form.
summary=$(grep -E "tests passed, [0-9]+ tests failed out of [0-9]+" "build/$preset/ctest.log" | tail -n 1)
if [ -n "$summary" ]; then
  failed=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/')
  total=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/')
  echo "$summary"
  echo "$((total - failed)) passed, $failed failed"
fi
exit $fuzz_status
