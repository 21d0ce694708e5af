#!/usr/bin/env bash
# Builds the bench preset, runs every benchmark program once and prints one table: each goal of
# bench/goals.txt with the figure measured for it and whether it was met, then the ratios of the
# benchmarks that have no goal ("vs_..." and "..._ratio..." counters; a program without any is
# listed once). The GTK platform's programs and the window's start (app_window) run on an X
# server of their own; the helper's and the mover's need root. Names given (e.g. gui_undo
# library_model) run only those programs. Each program's console output and figures stay in
# build/bench/bench-results/.
# A failing benchmark lets the others run; a failing set-up, configuration or build stops the
# script there, saying so.
set -uo pipefail
cd "$(dirname "$0")/.." || { echo "bench: cannot enter the source tree of $0" >&2; exit 1; }
bash scripts/deps.sh || { echo "bench: the set-up (scripts/deps.sh) failed" >&2; exit 1; }
if [ ! -f build/bench/CMakeCache.txt ] && ! cmake --preset bench >/dev/null; then
  echo "bench: the configuration of the bench preset failed" >&2
  exit 1
fi
cmake --build --preset bench || { echo "bench: the build of the bench preset failed" >&2; exit 1; }

results=build/bench/bench-results
mkdir -p "$results" || exit 1
. scripts/xsession.sh || { echo "bench: cannot read scripts/xsession.sh" >&2; exit 1; }
trap stop_x_session EXIT INT TERM
failed=0
for program in build/bench/bench/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name=$(basename "$program"); name=${name#bench_}
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then
    continue
  fi
  if [[ $name == gtk3_* || $name == app_window ]] && [ -z "$x_server" ]; then
    start_x_session
    export GDK_BACKEND=x11 GTK_THEME=Adwaita NO_AT_BRIDGE=1 GTK_USE_PORTAL=0
  fi
  rm -f "$results/$name.json"
  t0=$SECONDS
  if "$program" --benchmark_out="$results/$name.json" --benchmark_out_format=json >"$results/$name.log" 2>&1; then
    echo "== $name took $((SECONDS - t0)) s"
  else
    echo "== $name FAILED (exit $?), see $results/$name.log"
    rm -f "$results/$name.json"
    failed=1
  fi
done

# Every figure as "program <tab> run <tab> key <tab> value".
figures=$x_session/figures.tsv
: >"$figures"
for json in "$results"/*.json; do
  [ -f "$json" ] || continue
  name=$(basename "$json" .json)
  [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name" && continue
  awk -v program="$name" '
    /"benchmarks": \[/ { inside = 1; next }
    !inside { next }
    /^ *"name": / { run = $0; sub(/^ *"name": "/, "", run); sub(/",?$/, "", run); next }
    run != "" && /^ *"[A-Za-z0-9_]+": / {
      key = $0; sub(/^ *"/, "", key); sub(/".*/, "", key)
      value = $0; sub(/^ *"[A-Za-z0-9_]+": /, "", value); sub(/,$/, "", value); gsub(/"/, "", value)
      print program "\t" run "\t" key "\t" value
    }' "$json" >>"$figures"
done
# Programs that ran, in order, so that those without a goal or a ratio still get a row.
ran=$(ls "$results"/*.json 2>/dev/null | sed 's|.*/||; s|\.json$||' | while read -r n; do
        { [ $# -eq 0 ] || printf '%s\n' "$@" | grep -qx "$n"; } && echo "$n"; done | tr '\n' ' ')

awk -v ran="$ran" -F'\t' '
  function timeOf(program, run, which,   unit, factor) {
    unit = figure[program, run, "time_unit"]
    factor = unit == "us" ? 1e3 : unit == "ms" ? 1e6 : unit == "s" ? 1e9 : 1
    return figure[program, run, which] * factor
  }
  function named(run, start) { return run == start || index(run, start "/") == 1 }
  function row(label, ratio, goal, met) { printf "%-78s %12s %9s  %s\n", label, ratio, goal, met }
  FILENAME == ARGV[1] {
    if (!figure[$1, $2, "seen"]++) runs[$1] = runs[$1] SUBSEP $2
    figure[$1, $2, $3] = $4
    next
  }
  /^#/ || NF == 0 { next }
  {
    split($0, f, /[ \t]+/)
    goals[++count] = $0
    goalProgram[count] = f[1]; goalRun[count] = f[2]; goalFigure[count] = f[3]; goalOp[count] = f[4]; goalValue[count] = f[5]
    hasGoal[f[1]] = 1
  }
  END {
    row("benchmark", "ratio", "goal", "met")
    row("---------", "-----", "----", "---")
    unmet = 0
    n = split(ran, programs, " ")
    for (i = 1; i <= n; i++) {
      p = programs[i]
      split(substr(runs[p], 2), list, SUBSEP)
      shown = 0
      for (r = 1; r in list; r++)
        if (figure[p, list[r], "error_occurred"] == "true") {
          row(p ": " list[r], "error", "-", figure[p, list[r], "error_message"]); unmet++; shown = 1
        }
      for (g = 1; g <= count; g++) {
        if (goalProgram[g] != p) continue
        found = 0
        for (r = 1; r in list; r++) {
          run = list[r]
          if (!named(run, goalRun[g])) continue
          found = 1
          fig = goalFigure[g]
          value = ""
          if (fig ~ /^(cpu_time|real_time)\//) {
            which = substr(fig, 1, index(fig, "/") - 1); other = substr(fig, index(fig, "/") + 1)
            for (o = 1; o in list; o++) if (named(list[o], other)) { base = timeOf(p, list[o], which); if (base > 0) value = timeOf(p, run, which) / base; break }
          } else if ((p, run, fig) in figure) value = figure[p, run, fig]
          if (value == "") { row(p ": " run " " fig, "missing", goalOp[g] " " goalValue[g], "not met"); unmet++; continue }
          op = goalOp[g]; v = value + 0; limit = goalValue[g] + 0
          met = (op == "<=" && v <= limit) || (op == "<" && v < limit) || (op == ">=" && v >= limit) || (op == ">" && v > limit)
          if (!met) unmet++
          row(p ": " run " " fig, sprintf("%.3g", v), op " " goalValue[g], met ? "met" : "not met")
        }
        if (!found) { row(p ": " goalRun[g] " " goalFigure[g], "missing", goalOp[g] " " goalValue[g], "not met"); unmet++ }
        shown = 1
      }
      if (hasGoal[p]) continue
      for (r = 1; r in list; r++) {
        run = list[r]
        for (key in figure) {
          split(key, parts, SUBSEP)
          if (parts[1] != p || parts[2] != run) continue
          if (parts[3] ~ /^vs_|^ratio|_ratio$/) { row(p ": " run " " parts[3], sprintf("%.3g", figure[key] + 0), "-", "no goal"); shown = 1 }
        }
      }
      if (!shown) row(p, "-", "-", "no goal (figures only)")
    }
    print ""
    print unmet " goal(s) not met or not measured"
  }' "$figures" bench/goals.txt || failed=1
exit $failed
