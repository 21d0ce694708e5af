#!/bin/sh
# Starts Shelfwright on an X server of its own (with a window manager) in a temporary root: the
# main window must open from the program's skin, made at 1000 x 700 and sized to the skin's
# "RodaridManager" template, with the views its hidden parts hold hidden, and closing it must
# end the program with exit status 0. The
# window's screenshot is kept in the folder given third.
# Answers 77 (skipped) where no virtual X server is installed.
program=$1
probe=$2
screenshots=$3
suppressions=$4
. "$(dirname "$0")/../../scripts/xsession.sh"
session=$x_session
start_program_session "the GUI start test"
mkdir -p "$screenshots" "$session/root/tmp" "$session/home"
SHELFWRIGHT_ROOT="$session/root" HOME="$session/home" GDK_BACKEND=x11 GTK_THEME=Adwaita NO_AT_BRIDGE=1 \
  GTK_USE_PORTAL=0 LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  "$program" >"$session/program.log" 2>&1 &
shelfwright=$!
log=$(program_log "$session/root" "$session/home")
# The header's ground at its left edge: the footer's overall progress bar, hidden while nothing
# moves, must not stand there. The header starts at the window's very top: nothing above the
# content pushes it down and cuts the footer at the bottom.
probed_lines=$("$probe" Shelfwright "$screenshots/shelfwright-main-window.png" --pixel 3 30 --pixel 3 45 --pixel 3 2)
probed=$?
size=$(echo "$probed_lines" | head -n 1)
if [ $probed -ne 0 ]; then
  echo "the main window did not appear ($probed):"; cat "$session/program.log" "$log"
  exit 1
fi
echo "$size"
if ! wait_program_end; then
  echo "closing the main window did not end the program:"; cat "$log"
  exit 1
fi
grep -q "Platform: GTK" "$log" || { echo "not the GTK platform:"; cat "$log"; exit 1; }
# The size the skin's main window template names ("0,0,width,height").
skin="$(dirname "$program")/../Skins/Shelfwright/skin.xml"
expected=$(sed -n 's/.*<template name="RodaridManager" size="0,0,\([0-9]*\),\([0-9]*\)".*/size \1 \2/p' "$skin" | head -n 1)
[ -n "$expected" ] || expected="size 1000 700"
[ "$size" = "$expected" ] || { echo "the main window is not the template's size ($expected)"; exit 1; }
for point in "3 30" "3 45"; do
  echo "$probed_lines" | grep -q "^pixel $point E6EAF0$" ||
    { echo "the header is covered at $point:"; echo "$probed_lines"; exit 1; }
done
echo "$probed_lines" | grep -q "^pixel 3 2 E6EAF0$" ||
  { echo "the content does not start at the window's top:"; echo "$probed_lines"; exit 1; }
[ "$status" -eq 0 ] || { echo "exit status $status:"; cat "$session/program.log"; exit 1; }
echo "main window opened ($size) and closing it quit; screenshot in $screenshots"
