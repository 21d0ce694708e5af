#!/bin/sh
# scripts/test.sh with stand-ins for CMake, CTest and the fuzz runs, each failing on demand: a
# failing stage lets the later stages and the summary run, the summary names every stage that
# failed, and the status is 1 when any did. $1 is the source tree.
set -u
source_tree=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

mkdir -p "$work/tree/scripts" "$work/bin"
cp "$source_tree/scripts/test.sh" "$work/tree/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$work/tree/scripts/deps.sh"
cat >"$work/tree/scripts/fuzz.sh" <<'EOF'
#!/bin/sh
echo "stand-in fuzz ran"
exit "${STUB_FUZZ_STATUS:-0}"
EOF
# cmake --preset NAME makes the preset's tree with the ci preset's cache entries; cmake --build
# answers STUB_BUILD_STATUS.
cat >"$work/bin/cmake" <<'EOF'
#!/bin/sh
if [ "$1" = --preset ]; then
  mkdir -p "build/$2/fuzz"
  echo "SHELFWRIGHT_FUZZ_ONE_PROGRAM:BOOL=ON" >"build/$2/CMakeCache.txt"
  printf '#!/bin/sh\n' >"build/$2/fuzz/fuzz_corpus"
  chmod +x "build/$2/fuzz/fuzz_corpus"
  exit 0
fi
echo "stand-in build ran"
exit "${STUB_BUILD_STATUS:-0}"
EOF
cat >"$work/bin/ctest" <<'EOF'
#!/bin/sh
if [ "${STUB_TEST_STATUS:-0}" = 0 ]; then
  echo "100% tests passed, 0 tests failed out of 2"
else
  echo "50% tests passed, 1 tests failed out of 2"
fi
exit "${STUB_TEST_STATUS:-0}"
EOF
chmod +x "$work/bin/cmake" "$work/bin/ctest" "$work/tree/scripts/fuzz.sh"

failures=0
# check WHAT STATUS-WANTED TEXTS-WANTED TEXTS-UNWANTED [NAME=VALUE...]: texts are separated by '|'.
check() {
  what=$1 wanted_status=$2 wanted=$3 unwanted=$4
  shift 4
  rm -rf "$work/tree/build"
  output=$(cd "$work/tree" && env PATH="$work/bin:$PATH" PRESET=ci FUZZ=1 "$@" bash scripts/test.sh 2>&1)
  status=$?
  problem=""
  [ "$status" = "$wanted_status" ] || problem="status $status, not $wanted_status"
  old_ifs=$IFS
  IFS='|'
  for text in $wanted; do
    printf '%s\n' "$output" | grep -qF -- "$text" || problem="$problem; no \"$text\""
  done
  for text in $unwanted; do
    [ -n "$text" ] && printf '%s\n' "$output" | grep -qF -- "$text" && problem="$problem; \"$text\" is there"
  done
  IFS=$old_ifs
  if [ -n "$problem" ]; then
    echo "FAILED: $what: $problem"
    printf '%s\n' "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}

check "every stage passes" 0 "stand-in fuzz ran|2 passed, 0 failed|== every stage passed" "FAILED"
check "a failing test stage" 1 "== test FAILED|stand-in fuzz ran|1 passed, 1 failed|== failed stages: test" \
  "every stage passed|fuzz-mutate FAILED" STUB_TEST_STATUS=8
check "a failing test and fuzz stage" 1 "== failed stages: test fuzz-mutate|== all stages took" "every stage passed" \
  STUB_TEST_STATUS=8 STUB_FUZZ_STATUS=1
check "a failing build" 1 "== build FAILED|== failed stages: build|== not run, for what failed before them: test|stand-in fuzz ran" \
  "tests passed|every stage passed" STUB_BUILD_STATUS=1

[ "$failures" -eq 0 ] || exit 1
