#!/bin/sh
# Runs the benchmarks of one source once, as a test: the smoke program ($1) runs those named
# after the source ($2, e.g. bench_base_strings), each with the fewest iterations Google
# Benchmark allows (a minimum time of 0 stops after the first iteration; a benchmark that fixes
# its own count keeps it), in a temporary HOME and TMPDIR. Fails when the program exits
# non-zero, runs no benchmark, or a benchmark ends in an error (other than one that says it was
# skipped, as a test skips where the machine lacks what it needs) or with a figure that is not a
# number. With "x" third the program runs on an X server of its own (scripts/xsession.sh); the
# fourth names the leak checker's suppressions.
# Timing goals are not checked here: scripts/bench.sh measures them.
program=$1
source=$2
display=$3
suppressions=$4
here=$(dirname "$0")
. "$here/../scripts/xsession.sh"
trap stop_x_session EXIT INT TERM
if [ "$display" = x ]; then
  command -v Xvfb >/dev/null 2>&1 || { echo "no Xvfb: $source needs a display"; exit 1; }
  start_x_session
  export GDK_BACKEND=x11 GTK_THEME=Adwaita NO_AT_BRIDGE=1 GTK_USE_PORTAL=0
else
  unset DISPLAY WAYLAND_DISPLAY
fi
# Fontconfig (under the Cairo baselines' text, the graphics library and GTK) keeps its caches
# until the process ends; the leak checker would report them.
export LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
mkdir -p "$x_session/home" "$x_session/tmp"
figures="$x_session/figures.json"
HOME="$x_session/home" TMPDIR="$x_session/tmp" "$program" --benchmark_filter="^$source/" \
  --benchmark_min_time=0 --benchmark_out="$figures" --benchmark_out_format=json
status=$?
if [ $status -ne 0 ]; then
  echo "$source exited with $status"
  exit 1
fi
if ! grep -q '"run_name"' "$figures" 2>/dev/null; then
  echo "$source ran no benchmark"
  exit 1
fi
# A benchmark that says it was skipped (its error text begins "skipped: ") could not run here.
if grep '"error_message"' "$figures" | grep -v -q '"error_message": "skipped: '; then
  echo "$source ended a benchmark in an error:"
  grep '"error_message"' "$figures"
  exit 1
fi
grep '"error_message": "skipped: ' "$figures" | sort -u
if grep -E -q ': -?(NaN|Infinity)' "$figures"; then
  echo "$source gave a figure that is not a number:"
  grep -E ': -?(NaN|Infinity)' "$figures"
  exit 1
fi
exit 0
