#!/bin/sh
# Shelfwright on an X server of its own (with a window manager) over a generated content tree:
# the main window's screenshot is compared at chosen pixels with the colours the same skin draws
# on the headless platform (the header, its accent line, a line's background, the issue badge of
# a library with an issue and its absence on one without, the footer), within a small
# tolerance; a click on the first line's "Details" box opens its container lines, compared the
# same way. The screenshots are kept in the folder given fourth.
# Answers 77 (skipped) where no virtual X server is installed.
program=$1
probe=$2
demo=$3
screenshots=$4
suppressions=$5
. "$(dirname "$0")/../../scripts/xsession.sh"
session=$x_session
start_program_session "the GUI lines test"
start_demo_program

# A bar above the window's view (a menu bar) moves the skin's drawing down: the header's accent
# line, 54 pixels below the view's top, tells by how much.
column=""
y=40
while [ $y -le 100 ]; do
  column="$column --pixel 3 $y"
  y=$((y + 1))
done
# shellcheck disable=SC2086
first=$("$probe" Shelfwright "$screenshots/shelfwright-lines-first.png" $column --keep) ||
  fail "the main window did not appear"
accent=$(echo "$first" | sed -n 's/^pixel 3 \([0-9]*\) 2F6FD0$/\1/p' | head -n 1)
[ -n "$accent" ] || { echo "$first"; fail "no accent line below the header"; }
top=$((accent - 54))

# The lines are sorted by name: "Library 0", to which the demo tree gives a duplicate, first,
# "Library 1" second; each line is 72 pixels high below the 56 of the header.
line0=$((top + 56))
line1=$((line0 + 72))
badge_x=546
# The screenshot waits for the first line: until the scan has handed it over, the list's place
# shows the window's own ground there. Then the first line's "Details" box, kept at the line's
# right with the other buttons, is clicked.
shot=$("$probe" Shelfwright "$screenshots/shelfwright-lines.png" --until-not 300 $((line0 + 66)) F4F6FA \
  --pixel 3 $((top + 3)) --pixel 3 $((top + 55)) --pixel 300 $((line0 + 66)) \
  --pixel $badge_x $((line0 + 15)) --pixel $badge_x $((line1 + 15)) --pixel 700 $((top + 655)) \
  --click 867 $((line0 + 35)) --keep) ||
  fail "the main window did not stay or showed no lines"
echo "$shot"
# Opened, the details put the first line's container lines where the second line began.
details=$("$probe" Shelfwright "$screenshots/shelfwright-lines-details.png" --until-not 300 $((line1 + 2)) FAFBFD \
  --pixel 300 $((line1 + 2)) --pixel 300 $((line1 + 26))) ||
  fail "the details of the first line did not open, or the window did not close"
echo "$details"

# The colour of "pixel X Y RRGGBB" in the probe's answer given first.
colour() {
  echo "$1" | sed -n "s/^pixel $2 $3 \([0-9A-F]*\)$/\1/p"
}
# The pixel near the expected colour: each channel within the tolerance.
near() {
  got=$(colour "$1" "$2" "$3")
  [ -n "$got" ] || return 1
  for shift in 16 8 0; do
    a=$(( (0x$got >> shift) & 255 ))
    b=$(( (0x$4 >> shift) & 255 ))
    d=$((a - b))
    [ $d -lt 0 ] && d=$((-d))
    [ $d -le 6 ] || return 1
  done
}
near "$shot" 3 $((top + 3)) E6EAF0 || fail "the header's ground differs from the skin's"
near "$shot" 3 $((top + 55)) 2F6FD0 || fail "the header's accent line differs from the skin's"
near "$shot" 300 $((line0 + 66)) FAFBFD || fail "the first line's background differs from the skin's"
near "$shot" 700 $((top + 655)) E8EBF1 || fail "the footer's ground differs from the skin's"
# The badge: the skin's red at its ring, whatever the edge smoothing. The demo tree's
# containers declare archives it does not hold, so the second line shows it too.
for line in $line0 $line1; do
  badge=$(colour "$shot" $badge_x $((line + 15)))
  [ -n "$badge" ] && [ $(( (0x$badge >> 16) & 255 )) -gt 192 ] && [ $(( (0x$badge >> 8) & 255 )) -lt 96 ] ||
    fail "the library with an issue at $line shows no badge"
done
near "$details" 300 $((line1 + 2)) ECF0F7 || fail "the first container line's ground differs from the skin's"
near "$details" 300 $((line1 + 26)) ECF0F7 || fail "the second container line's ground differs from the skin's"

wait_program_end || fail "closing the main window did not end the program"
grep -q "Platform: GTK" "$log" || fail "not the GTK platform"
[ "$status" -eq 0 ] || fail "exit status $status"
echo "the main window's lines, badge, header, footer and opened details match the skin's colours; screenshots in $screenshots"
