#!/bin/sh
# Shelfwright on an X server of its own (with a window manager) over 2,000 libraries of one
# container each, sorted by name, the last with a name that runs far into its line: End, pressed
# as soon as the window shows, while the scan may still run or the window still makes its lines
# pass by pass, brings the view to the last library once its line is there (the view keeps its
# end as the lines come), not to the line that was last when End was pressed, nor leaves it at
# the top when there was nothing to scroll yet. The screenshots are kept in the folder given
# fourth.
# Answers 77 (skipped) where no virtual X server is installed.
program=$1
probe=$2
demo=$3
screenshots=$4
suppressions=$5
. "$(dirname "$0")/../../scripts/xsession.sh"
session=$x_session
start_program_session "the GUI end test"
start_demo_program --many 2000

# End as soon as the list's place shows anything but the window's ground: the window's first
# frame, painted or not yet (black), or its first line.
shown=$("$probe" Shelfwright "$screenshots/shelfwright-end-pressed.png" --at-once --until-not 300 120 F4F6FA --key End \
  --keep) || fail "the main window did not appear or showed no lines"
echo "$shown"
height=$(echo "$shown" | sed -n 's/^size [0-9]* \([0-9]*\)$/\1/p')
[ -n "$height" ] || fail "no window size"

# The last line lies above the closing line and the footer: the title of the last library, the
# only one that reaches past x 200, shows its glyphs there. Looked for in a grid of pixels over
# the place of the bottom line's title.
grid=""
y=$((height - 140))
while [ $y -le $((height - 100)) ]; do
  x=200
  while [ $x -le 340 ]; do
    grid="$grid --pixel $x $y"
    x=$((x + 4))
  done
  y=$((y + 2))
done
dark="[0-6][0-9A-F][0-6][0-9A-F][0-6][0-9A-F]"
tries=0
# shellcheck disable=SC2086
until "$probe" Shelfwright "$screenshots/shelfwright-end-reached.png" --at-once $grid --keep | grep -q " $dark$"; do
  tries=$((tries + 1))
  [ $tries -le 300 ] || fail "End did not bring the view to the last library"
  sleep 0.1
done
echo "End reached the last library after $tries looks"

"$probe" Shelfwright "$session/end.png" --at-once --gone >/dev/null || fail "the main window did not close"
wait_program_end || fail "closing the main window did not end the program"
[ "$status" -eq 0 ] || fail "exit status $status"
echo "End pressed right after the start reached the last of 2,000 libraries; screenshots in $screenshots"
