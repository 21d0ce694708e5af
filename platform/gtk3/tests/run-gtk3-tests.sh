#!/bin/sh
# Runs the GTK platform's test program on an X server of its own (a free display that the
# server picks itself, so parallel runs never collide) with a window manager, which maximising,
# minimising, work areas and decorations need. Screenshots go to the folder given second.
# Answers 77 (skipped) where no virtual X server is installed.
program=$1
screenshots=$2
suppressions=$3
shift 3
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "no Xvfb: the GTK tests are skipped"
  exit 77
fi
session=$(mktemp -d)
server=""
manager=""
finish() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$session"
}
trap finish EXIT INT TERM
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$session/display" >"$session/server.log" 2>&1 &
server=$!
tries=0
while [ ! -s "$session/display" ]; do
  tries=$((tries + 1))
  if [ $tries -gt 200 ] || ! kill -0 "$server" 2>/dev/null; then
    echo "the X server did not start:"; cat "$session/server.log"
    exit 1
  fi
  sleep 0.05
done
DISPLAY=:$(head -n 1 "$session/display")
export DISPLAY
if command -v openbox >/dev/null 2>&1; then
  openbox --sm-disable >"$session/manager.log" 2>&1 &
  manager=$!
fi
mkdir -p "$screenshots"
run() {
  scale=$1
  shift
  GDK_BACKEND=x11 GTK_THEME=Adwaita GDK_SCALE=$scale NO_AT_BRIDGE=1 GTK_USE_PORTAL=0 \
    SHELFWRIGHT_SCREENSHOT_DIR="$screenshots" \
    LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
    "$program" "$@"
}
run 1 "$@" || exit $?
# The drawing once more on a display of twice the pixels per point (GDK reads the scale at start).
if [ $# -eq 0 ]; then
  run 2 --gtest_filter='Gtk3ViewTest.ColouredChildViews*:Gtk3DrawStrategyTest.PixelScrollsOfTheWindow*'
fi
