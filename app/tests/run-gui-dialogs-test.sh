#!/bin/sh
# Shelfwright on an X server of its own (with a window manager), handed containers that are
# installed nowhere, without "-unattended": the register dialog opens over the main window and
# is checked at chosen pixels (its dark list of the libraries to install, its light ground, its
# radio buttons and check box);
# closing it by the window manager cancels the install, so nothing is registered and the given
# files stay; closing the main window then ends the program with exit status 0. The dialog's and
# the main window's screenshots are kept in the folder given fourth.
# Answers 77 (skipped) where no virtual X server is installed.
program=$1
probe=$2
demo=$3
screenshots=$4
suppressions=$5
. "$(dirname "$0")/../../scripts/xsession.sh"
session=$x_session
start_program_session "the GUI dialog test"
mkdir -p "$screenshots" "$session/root/tmp" "$session/home" "$session/given"
export SHELFWRIGHT_ROOT="$session/root" HOME="$session/home"
"$demo" >/dev/null || { echo "no demo content"; exit 1; }
"$demo" --given "$session/given" || { echo "no given containers"; exit 1; }
GDK_BACKEND=x11 GTK_THEME=Adwaita NO_AT_BRIDGE=1 GTK_USE_PORTAL=0 \
  LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  "$program" "$session/given" >"$session/program.log" 2>&1 &
shelfwright=$!
log="$session/root/tmp/Shelfwright.log"
fail() {
  echo "$1"; cat "$session/program.log" "$log"
  exit 1
}

# The register dialog: the list of libraries to install on its dark ground, the window's light
# ground around it; the first mode's radio button ticked in the accent colour, the second one
# and the check box below light inside (the drawn content may lie a menu bar's height lower
# than the template says: the list's top edge tells). The window manager's close cancels it.
dialog=$("$probe" "Install Libraries" "$screenshots/shelfwright-register-dialog.png" --pixel 300 150 --pixel 8 8 \
  --pixel 300 50 --pixel 23 187 --pixel 28 213 --pixel 28 351 --pixel 23 207 --pixel 28 233 --pixel 28 371 --gone) ||
  fail "the register dialog did not appear or did not close"
echo "$dialog"
light="[E-F][0-9A-F][E-F][0-9A-F][E-F][0-9A-F]"
accent="[0-5][0-9A-F][0-9A-F][0-9A-F][B-F][0-9A-F]"
echo "$dialog" | grep -q "^size 560 " || fail "the register dialog is not the template's width"
echo "$dialog" | grep -q "^pixel 300 150 6E6E6E$" || fail "the list of libraries is not on its dark ground"
echo "$dialog" | grep -q "^pixel 8 8 [C-F][0-9A-F][C-F][0-9A-F][C-F][0-9A-F]$" || fail "the dialog's ground is not light"
if echo "$dialog" | grep -q "^pixel 300 50 6E6E6E$"; then ticked="23 187"; unticked="28 213"; box="28 351"
else ticked="23 207"; unticked="28 233"; box="28 371"; fi
echo "$dialog" | grep -q "^pixel $ticked $accent$" || fail "the chosen mode's radio button is not ticked in the accent colour"
echo "$dialog" | grep -q "^pixel $unticked $light$" || fail "an unticked radio button is not light inside"
echo "$dialog" | grep -q "^pixel $box $light$" || fail "the unticked check box is not light inside"

# The main window is still there; nothing was registered, the given files stay.
main=$("$probe" Shelfwright "$screenshots/shelfwright-main-window-after-dialog.png" --gone) ||
  fail "the main window did not stay or did not close"
echo "$main"
tries=0
while kill -0 "$shelfwright" 2>/dev/null; do
  tries=$((tries + 1))
  [ $tries -gt 600 ] && fail "closing the main window did not end the program"
  sleep 0.1
done
wait "$shelfwright"
status=$?
shelfwright=""
[ $status -eq 0 ] || fail "exit status $status"
grep -q "Register KPX Sounds" "$log" && fail "the cancelled install registered content"
[ "$(ls "$session/given" | wc -l)" -eq 3 ] || fail "the given files did not all stay"
echo "the register dialog opened over the main window and cancelling it installed nothing; screenshots in $screenshots"
