#!/bin/sh
# Shelfwright on an X server of its own (with a window manager) over the demo tree: the first
# screenshot that shows a library line and one taken after the list's first ticks must agree
# pixel for pixel at the sort menu, the first lines' names and their "Move" buttons, so that the
# order, the sort menu and the buttons the window first paints are those it keeps. The
# screenshots are kept in the folder given fourth.
# Answers 77 (skipped) where no virtual X server is installed.
program=$1
probe=$2
demo=$3
screenshots=$4
suppressions=$5
. "$(dirname "$0")/../../scripts/xsession.sh"
session=$x_session
start_program_session "the GUI order test"
start_demo_program

# A bar above the window's view moves the skin's drawing down: the header's accent line, 54
# pixels below the view's top, tells by how much. The list's place below the header shows its
# ground until the first line is painted there.
column=""
y=40
while [ $y -le 100 ]; do
  column="$column --pixel 3 $y"
  y=$((y + 1))
done
y=100
while [ $y -le 240 ]; do
  column="$column --pixel 300 $y"
  y=$((y + 1))
done
# The window is looked at from its first drawing on, without the probe's usual pause: a line
# painted early must not be missed.
tries=0
accent=""
while [ -z "$accent" ] && [ $tries -lt 100 ]; do
  # shellcheck disable=SC2086
  first=$("$probe" Shelfwright "$screenshots/shelfwright-order-start.png" --at-once $column --keep) ||
    fail "the main window did not appear"
  accent=$(echo "$first" | sed -n 's/^pixel 3 \([0-9]*\) 2F6FD0$/\1/p' | head -n 1)
  tries=$((tries + 1))
  [ -n "$accent" ] || sleep 0.05
done
[ -n "$accent" ] || { echo "$first"; fail "no accent line below the header"; }
top=$((accent - 54))
line0=$((top + 56))
ground=$(echo "$first" | sed -n "s/^pixel 300 $((line0 + 66)) \([0-9A-F]*\)$/\1/p")
[ -n "$ground" ] || fail "no pixel read below the header"

# The sort menu's title, the names of the first two lines and the first line's "Move" button.
points=""
x=826
while [ $x -le 932 ]; do
  points="$points --pixel $x $((top + 28))"
  x=$((x + 3))
done
x=96
while [ $x -le 400 ]; do
  points="$points --pixel $x $((line0 + 20)) --pixel $x $((line0 + 92))"
  x=$((x + 4))
done
x=594
while [ $x -le 652 ]; do
  points="$points --pixel $x $((line0 + 35))"
  x=$((x + 2))
done
# The first screenshot with a line, unless the first one already had it.
wait_line=""
[ "$ground" = "FAFBFD" ] || wait_line="--until-not 300 $((line0 + 66)) $ground"
# shellcheck disable=SC2086
painted=$("$probe" Shelfwright "$screenshots/shelfwright-order-first-line.png" --at-once $wait_line $points --keep) ||
  fail "the main window showed no line"
# Past the list's next ticks, which end the scan and choose the page and the order.
sleep 2.5
# shellcheck disable=SC2086
kept=$("$probe" Shelfwright "$screenshots/shelfwright-order-kept.png" --at-once $points --keep) ||
  fail "the main window did not stay"
kept_pixels=$(echo "$kept" | grep '^pixel')
painted_pixels=$(echo "$painted" | grep '^pixel')
[ -n "$painted_pixels" ] || fail "no pixels read"
if [ "$painted_pixels" != "$kept_pixels" ]; then
  echo "$painted_pixels" >"$session/painted.txt"
  echo "$kept_pixels" >"$session/kept.txt"
  diff "$session/painted.txt" "$session/kept.txt" | head -n 20
  fail "the window changed its first painted order, sort menu or buttons"
fi
"$probe" Shelfwright "$screenshots/shelfwright-order-end.png" --at-once >/dev/null ||
  fail "the main window did not close"
wait_program_end || fail "closing the main window did not end the program"
grep -q "Platform: GTK" "$log" || fail "not the GTK platform"
[ "$status" -eq 0 ] || fail "exit status $status"
echo "the first painted lines, sort menu and buttons stayed as painted; screenshots in $screenshots"
