#!/bin/sh
# Shelfwright on an X server of its own (with a window manager) over one library of each of the
# seven product families: at the default width all eight page switches show, and a click on each
# turns it on; then the window is maximised, restored and sized three times by the window
# manager, and after each change the footer, its buttons, the header's right-hand controls and
# the first line's buttons show at the window's new edges as they did at the start (counted from
# the right and bottom edges). The window manager keeps the window at the skin's minimum size.
# The screenshots are kept in the folder given fourth.
# Answers 77 (skipped) where no virtual X server is installed.
program=$1
probe=$2
demo=$3
screenshots=$4
suppressions=$5
. "$(dirname "$0")/../../scripts/xsession.sh"
session=$x_session
start_program_session "the GUI layout test"
start_demo_program --families
colour() {
  echo "$1" | sed -n "s/^pixel $2 $3 \([0-9A-F]*\)$/\1/p"
}

# The places compared at every size, from the right and bottom edges: the Refresh and Resolve
# buttons, the footer's ground in its corner, the About button and the sort menu, and the first
# line's Move button (the line lies 56 pixels below the window's top).
places="-90 -24 -186 -24 -5 -5 -53 19 -170 20 -276 91"
pixels() {
  # A list of numbers, split into words on purpose.
  # shellcheck disable=SC2086
  set -- $places
  while [ $# -gt 1 ]; do
    printf -- "--pixel %s %s " "$1" "$2"
    shift 2
  done
}
# The switches' left edges at the default width, in the skin's order, and the "on" look's blue.
switches="334 418 500 554 616 676 736 778"
on=2F6FD0

# The first screenshot waits for the first line in the list's place.
# shellcheck disable=SC2046
shown=$("$probe" Shelfwright "$screenshots/shelfwright-layout-switches.png" --until-not 300 120 F4F6FA \
  --pixel 3 54 $(for x in $switches; do printf -- "--pixel %s 20 " $((x + 4)); done) --keep) ||
  fail "the main window did not appear or showed no lines"
echo "$shown" | grep -q "^size 1000 700$" || { echo "$shown"; fail "the window does not open at the template's size"; }
[ "$(colour "$shown" 3 54)" = 2F6FD0 ] || fail "the header's accent line is not where the skin puts it"
# The page the window chose at the scan's end is on, every other switch shows and is off.
lit=0
for x in $switches; do
  c=$(colour "$shown" $((x + 4)) 20)
  if [ "$c" = $on ]; then
    lit=$((lit + 1))
  else
    [ -n "$c" ] && [ $(( (0x$c >> 16) & 255 )) -gt 224 ] || fail "the switch at $x is not shown off ($c)"
  fi
done
[ $lit = 1 ] || fail "$lit switches are on, not one"

# Each switch, clicked, turns on (the first family's, clicked while it is on, stays on): the
# screenshots after the click show it, within a few tries on a slow machine.
for x in $switches 334; do
  "$probe" Shelfwright "$session/switch.png" --at-once --click $((x + 10)) 28 --wait 150 --keep >/dev/null ||
    fail "the main window went"
  tries=0
  until [ "$(colour "$("$probe" Shelfwright "$session/switch.png" --at-once --pixel $((x + 4)) 20 --keep)" \
    $((x + 4)) 20)" = $on ]; do
    tries=$((tries + 1))
    [ $tries -lt 5 ] || fail "the switch at $x did not turn on when clicked"
    sleep 0.3
  done
done

# The page is the first family's again: what the places show at the default size.
# shellcheck disable=SC2046
first=$("$probe" Shelfwright "$screenshots/shelfwright-layout-default.png" --at-once $(pixels) --keep) ||
  fail "the main window went"

# After each change the places show what they showed at the default size.
same_as_first() {
  # A list of numbers, split into words on purpose.
  # shellcheck disable=SC2086
  set -- $places
  while [ $# -gt 1 ]; do
    want=$(colour "$first" "$1" "$2")
    got=$(colour "$shot" "$1" "$2")
    [ -n "$want" ] && [ "$want" = "$got" ] || return 1
    shift 2
  done
}
step() {
  name=$1
  shift
  # The change, and a moment for the window to be drawn at its new size (more on a slow
  # machine: the screenshot is taken again a few times before the test fails).
  "$probe" Shelfwright "$session/before.png" --at-once "$@" --wait 500 --keep >/dev/null ||
    fail "the main window went before it was $name"
  tries=0
  while :; do
    # shellcheck disable=SC2046
    shot=$("$probe" Shelfwright "$screenshots/shelfwright-layout-$name.png" --at-once $(pixels) --keep) ||
      fail "the main window went when it was $name"
    same_as_first && break
    tries=$((tries + 1))
    [ $tries -lt 5 ] || { echo "$shot"; fail "the layout does not follow the window $name"; }
    sleep 0.5
  done
  echo "$name: $(echo "$shot" | head -n 1)"
}
step maximised --maximize
echo "$shot" | grep -q "^size 1920 " || fail "the window was not maximised"
step restored --restore
echo "$shot" | grep -q "^size 1000 700$" || fail "the window did not get its size back"
step larger --resize 1400 900
echo "$shot" | grep -q "^size 1400 900$" || fail "the window manager did not size the window"
step smallest --resize 600 300
echo "$shot" | grep -q "^size 940 400$" || { echo "$shot"; fail "the window is not kept at the skin's minimum"; }
step wider --resize 1213 760

"$probe" Shelfwright "$session/end.png" --at-once --gone >/dev/null ||
  fail "the main window did not close"
wait_program_end || fail "closing the main window did not end the program"
grep -q "Platform: GTK" "$log" || fail "not the GTK platform"
[ "$status" -eq 0 ] || fail "exit status $status"
echo "all page switches showed and turned on, and the layout followed every size; screenshots in $screenshots"
