#!/bin/sh
# Shelfwright on an X server of its own (with a window manager) over one library with a Japanese
# name: the name shows its glyphs, taken from a fallback font, not the missing-glyph boxes that
# the maker's name below it shows, written in characters no font has. Inside a box's outline
# nothing is drawn; inside the name's first glyph (U+6771) its strokes are. The screenshots are
# kept in the folder given fourth.
# Answers 77 (skipped) where no virtual X server is installed.
program=$1
probe=$2
demo=$3
screenshots=$4
suppressions=$5
. "$(dirname "$0")/../../scripts/xsession.sh"
session=$x_session
start_program_session "the GUI glyphs test"
start_demo_program --japanese

# A bar above the window's view moves the skin's drawing down: the header's accent line, 54
# pixels below the view's top, tells by how much.
column=""
y=40
while [ $y -le 100 ]; do
  column="$column --pixel 3 $y"
  y=$((y + 1))
done
# The scan has a moment to find the library.
sleep 2
# shellcheck disable=SC2086
first=$("$probe" Shelfwright "$screenshots/shelfwright-glyphs-header.png" $column --keep) ||
  fail "the main window did not appear"
accent=$(echo "$first" | sed -n 's/^pixel 3 \([0-9]*\) 2F6FD0$/\1/p' | head -n 1)
[ -n "$accent" ] || { echo "$first"; fail "no accent line below the header"; }
line=$((accent + 2))

# The middle of the first character's cell, 3 × 5 pixels, on the name's line and on the maker's:
# a box's outline encloses it (the box 96 to 101 wide, 36 to 44 below the line's top).
cell=""
for dy in 17 18 19 20 21 38 39 40 41 42; do
  for x in 98 99 100; do
    cell="$cell --pixel $x $((line + dy))"
  done
done
# shellcheck disable=SC2086
shot=$("$probe" Shelfwright "$screenshots/shelfwright-glyphs-japanese-name.png" --at-once $cell \
  --pixel 96 $((line + 40)) --keep) || fail "the main window went"
# Ink: the text colour's dark pixels (red below 0x90) on the line's light ground.
ink() { # $1 the first, $2 the last row below the line's top
  echo "$shot" | awk -v from=$((line + $1)) -v to=$((line + $2)) \
    '$1 == "pixel" && $2 != 96 && $3 >= from && $3 <= to && $4 ~ /^[0-8]/ { n++ } END { print n + 0 }'
}
name=$(ink 17 21)
maker=$(ink 38 42)
echo "dark pixels amid the first character: $name of the name's, $maker of the maker's"
echo "$shot" | grep -q "^pixel 96 $((line + 40)) [0-8][0-9A-F]\{5\}$" ||
  fail "the maker's name in characters no font has shows no missing-glyph box: $shot"
[ "$maker" -eq 0 ] || fail "the missing-glyph box is not hollow: $shot"
[ "$name" -ge 5 ] || fail "the Japanese name shows the missing-glyph box, not its glyphs: $shot"

"$probe" Shelfwright "$screenshots/shelfwright-glyphs-end.png" --at-once >/dev/null ||
  fail "the main window did not close"
wait_program_end || fail "closing the main window did not end the program"
[ "$status" -eq 0 ] || fail "exit status $status"
echo "the Japanese name showed its glyphs beside the missing-glyph boxes; screenshots in $screenshots"
