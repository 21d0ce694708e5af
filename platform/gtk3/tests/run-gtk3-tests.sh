#!/bin/sh
# Runs the GTK platform's test program on an X server of its own with a window manager
# (scripts/xsession.sh). Screenshots go to the folder given second.
# Answers 77 (skipped) where no virtual X server is installed.
program=$1
screenshots=$2
suppressions=$3
shift 3
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "no Xvfb: the GTK tests are skipped"
  exit 77
fi
. "$(dirname "$0")/../../../scripts/xsession.sh"
trap stop_x_session EXIT INT TERM
start_x_session
mkdir -p "$screenshots"
run() {
  scale=$1
  shift
  GDK_BACKEND=x11 GTK_THEME=Adwaita GDK_SCALE=$scale NO_AT_BRIDGE=1 GTK_USE_PORTAL=0 \
    SHELFWRIGHT_SCREENSHOT_DIR="$screenshots" \
    LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
    "$program" "$@"
}
if [ $# -eq 0 ]; then
  # Each test suite in a process of its own: once a process's quarks outgrow 2,048, GLib keeps
  # its first quark table for good (16 kB that no suppression can name, see lsan-gtk3.supp), and
  # GTK with all the suites in one process goes past that.
  # A suite that fails lets the others run; the failed ones are named at the end.
  suites=$(run 1 --gtest_list_tests | sed -n 's/^\([A-Za-z0-9_]*\)\.$/\1/p')
  [ -n "$suites" ] || { echo "no test suites listed"; exit 1; }
  failed=""
  for suite in $suites; do
    run 1 --gtest_filter="$suite.*" || failed="$failed $suite"
  done
  # The drawing once more on a display of twice the pixels per point (GDK reads the scale at start).
  run 2 --gtest_filter='Gtk3ViewTest.ColouredChildViews*:Gtk3DrawStrategyTest.PixelScrollsOfTheWindow*' ||
    failed="$failed scale-2"
  if [ -n "$failed" ]; then
    echo "failed suites:$failed"
    exit 1
  fi
else
  run 1 "$@" || exit $?
fi
