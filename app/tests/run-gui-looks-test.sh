#!/bin/sh
# Shelfwright's drawn parts on an X server of its own (with a window manager), over the demo
# content: once three lines' details are open the list is longer than its view, and its scroll
# bar shows the skin's track and thumb; the first library's container lines show their "Issue"
# buttons with a title, clear of the scroll bar, and GTK never complains of a button given
# less than it needs; the resolve dialog's list of duplicates, whose paths are wider than the
# list, shows the skin's horizontal bar, and the list of the missing content its vertical bar;
# the move dialog names the libraries it moves; both dialogs lie on the window's ground; the
# window's icon is the skin's; text typed into the filter field shows whole, descenders and
# all, in the skin's text colour. The screenshots are kept in the folder given fourth.
# Answers 77 (skipped) where no virtual X server is installed.
program=$1
probe=$2
demo=$3
screenshots=$4
suppressions=$5
. "$(dirname "$0")/../../scripts/xsession.sh"
session=$x_session
start_program_session "the GUI looks test"
start_demo_program
# The colour of "pixel X Y RRGGBB" in the probe's answer given first.
colour() {
  echo "$1" | sed -n "s/^pixel $2 $3 \([0-9A-F]*\)$/\1/p"
}
# The darkest of the pixels the answer reports: the sum of its channels.
darkest() {
  echo "$1" | sed -n 's/^pixel [-0-9]* [-0-9]* \([0-9A-F]*\)$/\1/p' | {
    least=765
    while read -r hex; do
      sum=$(( (0x$hex >> 16) + ((0x$hex >> 8) & 255) + (0x$hex & 255) ))
      [ $sum -lt $least ] && least=$sum
    done
    echo $least
  }
}
# The skin's scroll-bar pictures: the track's grey and the thumb's.
track=EEF1F5
thumb=B4BCCA

# A bar above the window's view (a menu bar) moves the skin's drawing down: the header's accent
# line, 54 pixels below the view's top, tells by how much.
column=""
y=40
while [ $y -le 100 ]; do
  column="$column --pixel 3 $y"
  y=$((y + 1))
done
# shellcheck disable=SC2086
first=$("$probe" Shelfwright "$screenshots/shelfwright-looks-first.png" $column --icon --keep) ||
  fail "the main window did not appear"
# The window's icon is the skin's picture (64 × 64, opaque at its centre), not the window
# manager's generic one.
echo "$first" | grep -q "^icon 64 64 FF[0-9A-F]\{6\}$" || { echo "$first" | grep "^icon"; fail "the window shows no icon of the skin"; }
accent=$(echo "$first" | sed -n 's/^pixel 3 \([0-9]*\) 2F6FD0$/\1/p' | head -n 1)
[ -n "$accent" ] || { echo "$first"; fail "no accent line below the header"; }
top=$((accent - 54))
line0=$((top + 56))

# The lines end at the scroll bar (18 wide at the window's right edge); their "Details" boxes
# lie 154 left of their right end. Opened, the first line's details (four container lines of
# 24) push the next line down by 96.
details=-150
shot=$("$probe" Shelfwright "$screenshots/shelfwright-looks-lines.png" --until-not 300 $((line0 + 66)) F4F6FA \
  --click $details $((line0 + 35)) --wait 700 --click $details $((line0 + 168 + 35)) --wait 700 \
  --click $details $((line0 + 336 + 35)) --wait 1000 --keep) ||
  fail "the main window showed no lines"
# The bar: its track below the up button, its thumb from the top (the list shows its start),
# the track again at its lower end; the Issue button of the first container line: its face,
# 70 wide at the line's right end, with the title's dark glyphs across its middle.
bar=-9
pixels="--pixel $bar $((line0 + 20)) --pixel $bar $((line0 + 30)) --pixel $bar $((line0 + 300)) --pixel $bar $((top + 620))"
issue=""
x=-80
while [ $x -le -30 ]; do
  issue="$issue --pixel $x $((line0 + 72 + 12))"
  x=$((x + 1))
done
# shellcheck disable=SC2086
opened=$("$probe" Shelfwright "$screenshots/shelfwright-looks-details.png" --at-once $pixels --keep) ||
  fail "the main window did not stay"
echo "$opened"
[ "$(colour "$opened" $bar $((line0 + 30)))" = $thumb ] || fail "the list's scroll bar shows no thumb at its top"
[ "$(colour "$opened" $bar $((top + 620)))" = $track ] || fail "the list's scroll bar shows no track below its thumb"
# shellcheck disable=SC2086
buttons=$("$probe" Shelfwright "$screenshots/shelfwright-looks-issue.png" --at-once $issue --keep) ||
  fail "the main window did not stay"
[ "$(darkest "$buttons")" -lt 300 ] || { echo "$buttons"; fail "the Issue button shows no title"; }

# The resolve dialog (Resolve… in the footer, kept at the window's right): the duplicates'
# list (40, 40, 540 × 100) holds paths of the random root, wider than the list, over its dark
# ground: its horizontal bar lies along the list's bottom with the thumb at its left. The list
# of missing content (40, 476, 540 × 110) names the demo's eighteen missing archives, longer
# than the list: its vertical bar lies at its right with the thumb at its top and the track
# below it.
"$probe" Shelfwright "$session/unused.png" --at-once --click -145 686 --keep >/dev/null ||
  fail "the main window did not stay"
dialog=$("$probe" "Resolve Issues" "$screenshots/shelfwright-looks-resolve.png" --pixel 300 180 --pixel 8 8 \
  --pixel 70 131 --pixel 70 151 --pixel 560 131 --pixel 560 151 --pixel 571 500 --pixel 571 520 --pixel 571 550 \
  --pixel 571 570 --keep) || fail "the resolve dialog did not appear"
echo "$dialog"
dy=0
echo "$dialog" | grep -q "^pixel 300 180 6E6E6E$" || dy=20
[ "$(colour "$dialog" 70 $((131 + dy)))" = $thumb ] || fail "the duplicates' list shows no horizontal thumb"
[ "$(colour "$dialog" 560 $((131 + dy)))" = $track ] || fail "the duplicates' list shows no track right of its thumb"
[ "$(colour "$dialog" 571 $((500 + dy)))" = $thumb ] || fail "the list of missing content shows no thumb at its top"
[ "$(colour "$dialog" 571 $((550 + dy)))" = $track ] || fail "the list of missing content shows no track below its thumb"
# The dialogs lie on the main window's ground.
ground=F4F6FA
[ "$(colour "$dialog" 8 8)" = $ground ] || fail "the resolve dialog does not lie on the window's ground"
"$probe" "Resolve Issues" "$session/unused.png" --at-once --click -140 641 --gone >/dev/null ||
  fail "Cancel did not close the resolve dialog"

# The move dialog for every library (the Option-click, a Control-click on GTK, on the first
# line's check box, 18 from the line's left and 36 below its top, selects them all; Move of the
# first line 276 left of the window's right): its list (20, 38, 520 × 128) names the seven
# libraries, a line each, which the list holds without a bar.
"$probe" Shelfwright "$session/unused.png" --at-once --click-with ctrl 18 $((line0 + 36)) --wait 300 \
  --click -276 $((line0 + 35)) --keep >/dev/null || fail "the main window did not stay"
dialog=$("$probe" "Move Libraries" "$screenshots/shelfwright-looks-move.png" --pixel 300 100 --pixel 530 80 \
  --pixel 530 140 --pixel 8 8 --pixel 8 300 --keep) || fail "the move dialog did not appear"
echo "$dialog"
dy=0
echo "$dialog" | grep -q "^pixel 300 100 6E6E6E$" || dy=20
[ "$(colour "$dialog" 530 $((80 + dy)))" = 6E6E6E ] || fail "the move dialog's list shows a bar it does not need"
[ "$(colour "$dialog" 8 8)" = $ground ] && [ "$(colour "$dialog" 8 300)" = $ground ] ||
  fail "the move dialog does not lie on the window's ground"
"$probe" "Move Libraries" "$session/unused.png" --at-once --click -140 -23 --gone >/dev/null ||
  fail "Cancel did not close the move dialog"

# Typed into the filter field (88, 16, at least 178 × 24), letters with descenders show whole, in the
# skin's dark text colour: the field's line of the skin's small font lies 6 below its top,
# the glyphs' bodies from 2 to 9 below that, the descenders from 10 to 12.
"$probe" Shelfwright "$session/unused.png" --at-once --click 150 $((top + 28)) --wait 300 --type "gypq" --wait 500 \
  --keep >/dev/null || fail "the main window did not stay"
body=""
tails=""
x=90
while [ $x -le 262 ]; do
  body="$body --pixel $x $((top + 28))"
  tails="$tails --pixel $x $((top + 33))"
  x=$((x + 1))
done
# shellcheck disable=SC2086
typed=$("$probe" Shelfwright "$screenshots/shelfwright-looks-filter.png" --at-once $body --keep) ||
  fail "the main window did not stay"
[ "$(darkest "$typed")" -lt 200 ] || fail "the typed filter is not drawn in the skin's dark text colour"
# shellcheck disable=SC2086
typed=$("$probe" Shelfwright "$session/unused.png" --at-once $tails --keep) || fail "the main window did not stay"
[ "$(darkest "$typed")" -lt 400 ] || fail "the typed filter's descenders are cut off"

"$probe" Shelfwright "$screenshots/shelfwright-looks-last.png" --at-once --gone >/dev/null ||
  fail "the main window did not close"
wait_program_end || fail "closing the main window did not end the program"
[ "$status" -eq 0 ] || fail "exit status $status"
if grep -q "Negative content" "$session/program.log"; then
  grep "Negative content" "$session/program.log" | head -n 3
  fail "GTK gave a native control less than it needs"
fi
echo "the window's icon, the scroll bars of the list, the resolve and the move dialog and the Issue buttons' titles show; screenshots in $screenshots"
