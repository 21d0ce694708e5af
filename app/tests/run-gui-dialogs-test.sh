#!/bin/sh
# Shelfwright's dialogs on an X server of its own (with a window manager), opened from the
# program as a user opens them, checked at chosen pixels and answered through their own
# buttons or the window manager; closing the main window then ends the program with exit
# status 0. The sixth argument picks what is done:
#   register (the default): the program is handed containers that are installed nowhere,
#     without "-unattended": the register dialog opens over the main window (its dark list of
#     the libraries to install, its light ground, its radio buttons and check box); closing it
#     by the window manager cancels the install, so nothing is registered and the given files
#     stay.
#   resolve: the program finds the demo content with its duplicated container: "Resolve…" in
#     the main window's footer opens the resolve dialog with the removal ticked and the
#     duplicate listed; its OK button moves the copy to the trash and keeps the other.
#   chooser: the given containers again, the program started from a folder of the user's (as
#     from a terminal there); choosing "Install into this folder:" without a folder opens the
#     folder chooser at once, in the Documents folder, while the program still works in the
#     folder it was started from, which the chooser lists as a place in place of any folder of
#     the bundle: cancelled by its Cancel button
#     it leaves the dialog without a folder and OK disabled; with a folder typed into the
#     dialog's path field "Choose..." opens it there, and the subfolder picked in its list is
#     taken with its Select button: OK is enabled and the folder is remembered for the next
#     choice. The dialog's own Cancel then ends it without installing.
#   escape: the given containers again; Escape pressed as soon as the register dialog shows
#     cancels it: nothing is registered.
#   quiet: the given containers again; the folder chooser that "Install into this folder:"
#     opens, the register dialog (once a long folder path was typed into its field) and then
#     the alert of a container's "Issue" button are each closed with Escape, and GTK and GLib
#     print no warning meanwhile.
#   tab: Tab walks the main window's controls in reading order, each shown by its focus ring in
#     the skin's focus colour, passing disabled buttons by; Shift-Tab walks back; Space presses
#     the focused button and ticks the focused check box.
#   quit: the resolve dialog takes the keys, as GTK's dialogs do: Ctrl+Q in it ends nothing, and
#     the keys after it still reach the dialog, whose Escape closes it. Ctrl+Q typed into the
#     main window's filter field, after a name typed there, ends the program with exit status 0,
#     as Ctrl+Q does from anywhere else in the main window.
#   support: the support information opens with the Option-click on "About", which GTK
#     gives a Control-click (the window manager takes Alt-clicks for moving windows); the
#     window manager's close ends it.
#   small, small2: the resolve flow on a screen of 1024 x 600 (small2: of 2048 x 1200 at
#     display scale 2, as large in points): the main window and the resolve dialog, whose
#     template is taller than the screen, lie inside it with their buttons (the dialog's lists
#     give up the room and scroll). The keyboard alone answers the dialogs, as in GTK's: the
#     focus ring starts on the resolve dialog's first check box and Tab moves it through every
#     control in order, the check boxes, the radio buttons, Cancel and OK, and round again,
#     Shift-Tab back; Space unticks and ticks the focused check box, and Space on Cancel closes
#     the dialog with nothing trashed. Opened again, Return with the focus on a check box
#     answers the default button, OK, which moves the copy to the trash. In the move dialog of
#     the first library Tab walks its radio buttons to Cancel, whose Space moves nothing.
# The screenshots are kept in the folder given fourth.
# Answers 77 (skipped) where no virtual X server is installed.
program=$1
probe=$2
demo=$3
screenshots=$4
suppressions=$5
flow=${6:-register}
. "$(dirname "$0")/../../scripts/xsession.sh"
session=$x_session
# The small screens: their size in pixels, and the display's scale (points are that many
# pixels a side), by which the probe's window coordinates are multiplied.
scale=1
case "$flow" in
small) x_screen=1024x600x24 ;;
small2) x_screen=2048x1200x24; scale=2; export GDK_SCALE=2 ;;
esac
start_program_session "the GUI dialog test ($flow)"
mkdir -p "$screenshots" "$session/root/tmp" "$session/home/Documents" "$session/home/Projects" "$session/given" \
  "$session/chosen/Libraries"
export SHELFWRIGHT_ROOT="$session/root" HOME="$session/home"
unset XDG_DATA_HOME
trash="$session/home/.local/share/Trash/files"
"$demo" >/dev/null || { echo "no demo content"; exit 1; }
given=""
if [ "$flow" = register ] || [ "$flow" = chooser ] || [ "$flow" = escape ] || [ "$flow" = quiet ]; then
  "$demo" --given "$session/given" || { echo "no given containers"; exit 1; }
  given="$session/given"
fi
containers() { find "$session/root" "$session/home" -name "*.kpxsound" ! -path "$trash/*" | sort; }
# Waits until something lies in the trash, or fails saying what moved nothing there.
await_trash() {
  tries=0
  while [ "$(ls "$trash" 2>/dev/null | wc -l)" -eq 0 ]; do
    tries=$((tries + 1))
    [ $tries -gt 300 ] && fail "$1 moved nothing to the trash"
    sleep 0.1
  done
}
containers >"$session/before"
# GTK's file chooser takes GLib past its first block of quarks: GLib then drops the block it
# allocated when it was loaded (16 kB, on purpose). Only that allocation is let through, and
# telling it apart needs the full stacks.
leaks="suppressions=$suppressions"
if [ "$flow" = chooser ] || [ "$flow" = quiet ]; then
  { cat "$suppressions"; echo "leak:_dl_init"; } >"$session/lsan.supp"
  leaks="suppressions=$session/lsan.supp:fast_unwind_on_malloc=0"
fi
# The folder the program is started from: the home folder, as from the desktop, or for the
# chooser a folder of the user's, as from a terminal there.
started="$session/home"
[ "$flow" = chooser ] && started="$session/home/Projects"
(cd "$started" && GDK_BACKEND=x11 GTK_THEME=Adwaita NO_AT_BRIDGE=1 GTK_USE_PORTAL=0 GSETTINGS_BACKEND=memory \
  LSAN_OPTIONS="$leaks${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  exec "$program" ${given:+"$given"} >"$session/program.log" 2>&1) &
shelfwright=$!
log=$(program_log "$SHELFWRIGHT_ROOT" "$HOME")
fail() {
  echo "$1"; cat "$session/program.log" "$log"
  exit 1
}
light="[E-F][0-9A-F][E-F][0-9A-F][E-F][0-9A-F]"
accent="[0-5][0-9A-F][0-9A-F][0-9A-F][B-F][0-9A-F]"
# The windows' drawn content may lie a title bar's height lower than the templates say: where
# a landmark of the template shows tells by how much ($1 the probe's answer, $2 the landmark's
# pixel when nothing is shifted, $3 its colour). pixel_at X Y DY names the pixel shifted.
shift_of() {
  if echo "$1" | grep -q "^pixel $2 $3$"; then echo 0; else echo 20; fi
}
pixel_at() { echo "pixel $1 $(($2 + $3))"; }

case "$flow" in
register)
  # The list's top edge tells the shift.
  dialog=$("$probe" "Install Libraries" "$screenshots/shelfwright-register-dialog.png" --pixel 300 150 --pixel 8 8 \
    --pixel 300 50 --pixel 23 187 --pixel 28 213 --pixel 28 351 --pixel 23 207 --pixel 28 233 --pixel 28 371 --gone) ||
    fail "the register dialog did not appear or did not close"
  echo "$dialog"
  dy=$(shift_of "$dialog" "300 50" 6E6E6E)
  echo "$dialog" | grep -q "^size 560 " || fail "the register dialog is not the template's width"
  echo "$dialog" | grep -q "^pixel 300 150 6E6E6E$" || fail "the list of libraries is not on its dark ground"
  echo "$dialog" | grep -q "^pixel 8 8 [C-F][0-9A-F][C-F][0-9A-F][C-F][0-9A-F]$" || fail "the dialog's ground is not light"
  echo "$dialog" | grep -q "^$(pixel_at 23 187 "$dy") $accent$" ||
    fail "the chosen mode's radio button is not ticked in the accent colour"
  echo "$dialog" | grep -q "^$(pixel_at 28 213 "$dy") $light$" || fail "an unticked radio button is not light inside"
  echo "$dialog" | grep -q "^$(pixel_at 28 351 "$dy") $light$" || fail "the unticked check box is not light inside"
  ;;
resolve)
  # The scan has a moment to find the duplicate. The native buttons may lie where the template
  # says or as much lower as the drawn content: each click goes where both places overlap.
  sleep 3
  "$probe" Shelfwright "$screenshots/shelfwright-main-window-before-resolve.png" --click -145 686 --keep >/dev/null ||
    fail "the main window did not appear"
  # The dialog: the removal ticked, the kept container and its copy listed on the dark ground;
  # OK (the default button at the bottom right) confirms. The empty list of missing containers
  # tells the shift: the duplicates' list holds paths of the random root, whose glyphs may fall
  # on any pixel of its top.
  dialog=$("$probe" "Resolve Issues" "$screenshots/shelfwright-resolve-dialog.png" --pixel 300 180 --pixel 23 23 \
    --pixel 23 43 --pixel 28 161 --pixel 28 181 --pixel 300 120 --pixel 300 140 --keep) ||
    fail "the resolve dialog did not appear"
  echo "$dialog"
  dy=$(shift_of "$dialog" "300 180" 6E6E6E)
  echo "$dialog" | grep -q "^size 600 " || fail "the resolve dialog is not the template's width"
  echo "$dialog" | grep -q "^$(pixel_at 23 23 "$dy") $accent$" || fail "the removal of duplicates is not ticked"
  echo "$dialog" | grep -q "^$(pixel_at 28 161 "$dy") $light$" || fail "the unregistering of missing containers is ticked"
  echo "$dialog" | grep -q "^$(pixel_at 300 120 "$dy") 6E6E6E$" || fail "the list of duplicates is not on its dark ground"
  "$probe" "Resolve Issues" "$screenshots/shelfwright-resolve-dialog-confirmed.png" --click -49 641 --keep \
    >/dev/null
  await_trash "OK in the resolve dialog"
  ;;
small | small2)
  # A window lies inside the screen with its frame's title bar above it: "place X Y W H" of
  # its client area and "size W H".
  inside() {
    # The numbers are split into words on purpose.
    # shellcheck disable=SC2046
    set -- $(echo "$1" | sed -n 's/^place \([0-9-]*\) \([0-9-]*\) \([0-9]*\) \([0-9]*\)$/\1 \2 \3 \4/p') \
      $(echo "$1" | sed -n 's/^size \([0-9]*\) \([0-9]*\)$/\1 \2/p')
    [ $# -eq 6 ] && [ "$1" -ge 0 ] && [ "$2" -gt 0 ] && [ $(($1 + $5)) -le "$3" ] && [ $(($2 + $6)) -le "$4" ]
  }
  # Once the scan has found the duplicate, Resolve... shows the face of an enabled button.
  main=$("$probe" Shelfwright "$screenshots/shelfwright-$flow-main-window.png" \
    --until $((-185 * scale)) $((-24 * scale)) 5F6465 --place --keep) || fail "the main window did not offer Resolve..."
  echo "$main"
  inside "$main" || fail "the main window does not lie inside the screen"
  # Resolve... in the footer, counted from the bottom right corner.
  "$probe" Shelfwright "$session/unused.png" --at-once --click $((-145 * scale)) $((-14 * scale)) --keep >/dev/null ||
    fail "the main window went"
  dialog=$("$probe" "Resolve Issues" "$screenshots/shelfwright-$flow-resolve-dialog.png" --place --pixel $((-50 * scale)) \
    $((-23 * scale)) --keep) || fail "the resolve dialog did not appear"
  echo "$dialog"
  inside "$dialog" || fail "the resolve dialog does not lie inside the screen"
  # OK's face at the bottom right: the button is there, not cut off by the screen's edge.
  echo "$dialog" | grep -q "^pixel $((-50 * scale)) $((-23 * scale)) [0-7][0-9A-F][0-7][0-9A-F][0-7][0-9A-F]$" ||
    fail "the dialog's OK button is not at its bottom right"
  height=$(echo "$dialog" | sed -n 's/^size [0-9]* \([0-9]*\)$/\1/p')
  # The focus ring, in the skin's focus colour, left of the focused control: the dialogs' check
  # and radio buttons lie 20 or 40 points in from their left edge, Cancel and OK 169 and 86
  # points in from their right edge, 23 above their bottom.
  focus="2[EF]6[EF][CD][0-9A-F]"
  left=$((18 * scale))
  indented=$((38 * scale))
  cancel="$((-169 * scale)) $((-23 * scale))"
  ok="$((-86 * scale)) $((-23 * scale))"
  # The probe's options for every pixel of the two ring columns and beside the two buttons.
  columns() {
    y=0
    while [ $y -lt "$1" ]; do
      printf -- "--pixel %s %s --pixel %s %s " "$left" "$y" "$indented" "$y"
      y=$((y + 1))
    done
    printf -- "--pixel %s --pixel %s" "$cancel" "$ok"
  }
  # Where the ring is in the probe's answer: "left Y" or "indented Y" (Y its top row, where a
  # column holds a ring's side), "Cancel", "OK" or "none".
  ring_of() {
    for column in "$left left" "$indented indented"; do
      # The column's number and name are split into words on purpose.
      # shellcheck disable=SC2086
      set -- $column
      rows=$(echo "$answer" | sed -n "s/^pixel $1 \([0-9]*\) $focus$/\1/p")
      if [ "$(echo "$rows" | grep -c .)" -ge $((20 * scale)) ]; then
        echo "$2 $(echo "$rows" | head -n 1)"
        return
      fi
    done
    if echo "$answer" | grep -q "^pixel $cancel $focus$"; then echo Cancel
    elif echo "$answer" | grep -q "^pixel $ok $focus$"; then echo OK
    else echo none
    fi
  }
  # A pixel of the ring that is shown: once it shows another colour, the ring has moved.
  ring_pixel() {
    case "$1" in
    left*) echo "$left ${1#left }" ;;
    indented*) echo "$indented ${1#indented }" ;;
    Cancel) echo "$cancel" ;;
    OK) echo "$ok" ;;
    esac
  }
  # Presses the key in the dialog titled $1 and takes the answer ($2 the screenshot's name)
  # once the ring at $3 has gone, or at once without $3.
  press() {
    "$probe" "$1" "$session/unused.png" --at-once --key "$4" --keep >/dev/null || fail "the dialog $1 went"
    # The pixel's place and the columns' options are split into words on purpose.
    # shellcheck disable=SC2046,SC2086
    answer=$("$probe" "$1" "$screenshots/$2" --at-once ${3:+--until-not $(ring_pixel "$3") 2F6FD0} $cols --keep) ||
      fail "the ring did not leave $3 on $4 in $1"
  }
  # Walks the dialog titled $1 with the keys given after it, each followed by where the ring
  # must be then: a column's name for a control lower in that column than the ring was, "same"
  # for where it was, "first" for where it was at first, or a button's name.
  walk() {
    title=$1
    shift
    step=0
    named="shelfwright-$flow-$(echo "$title" | tr 'A-Z ' 'a-z-')-focus"
    # shellcheck disable=SC2086
    answer=$("$probe" "$title" "$screenshots/$named-$step.png" --at-once $cols --keep) ||
      fail "the dialog $title went"
    ring=$(ring_of)
    first=$ring
    echo "$title: $ring"
    [ "${ring%% *}" = left ] || fail "the focus ring does not start on the first control of $title: $ring"
    while [ $# -ge 2 ]; do
      step=$((step + 1))
      was=$ring
      gone=$was
      [ "$2" = same ] && gone=""
      press "$title" "$named-$step.png" "$gone" "$1"
      ring=$(ring_of)
      echo "$1: $ring"
      case "$2" in
      same) [ "$ring" = "$was" ] || fail "$1 moved the ring from $was to $ring in $title" ;;
      first) [ "$ring" = "$first" ] || fail "$1 did not bring the ring back to $first in $title: $ring" ;;
      left | indented)
        [ "${ring%% *}" = "$2" ] || fail "$1 did not bring the ring to the next control in $title: $ring after $was"
        case "$was" in
        left* | indented*) [ "${ring#* }" -gt "${was#* }" ] || fail "$1 moved the ring up in $title: $ring after $was" ;;
        esac
        ;;
      *) [ "$ring" = "$2" ] || fail "$1 did not bring the ring to $2 in $title: $ring" ;;
      esac
      shift 2
    done
  }
  cols=$(columns "$height")
  # Space unticks and ticks the removal of duplicates, which has the focus at first: a pixel
  # inside its box, in the accent colour while ticked.
  walk "Resolve Issues"
  tick="$((23 * scale)) $((${ring#* } + 10 * scale))"
  # The pixel's place is two numbers, split into words on purpose.
  # shellcheck disable=SC2086
  ticked=$("$probe" "Resolve Issues" "$session/unused.png" --at-once --pixel $tick --key space --keep |
    sed -n "s/^pixel $tick \($accent\)$/\1/p")
  [ -n "$ticked" ] || fail "the focused removal of duplicates is not ticked"
  # shellcheck disable=SC2086
  "$probe" "Resolve Issues" "$screenshots/shelfwright-$flow-space-unticked.png" --at-once --until-not $tick "$ticked" \
    --key space --keep >/dev/null || fail "Space did not untick the focused check box"
  # shellcheck disable=SC2086
  "$probe" "Resolve Issues" "$screenshots/shelfwright-$flow-space-ticked.png" --at-once --until $tick "$ticked" \
    --keep >/dev/null || fail "Space did not tick the focused check box again"
  walk "Resolve Issues" Tab left Tab left Tab left Tab indented Tab indented Tab Cancel Tab OK Tab first \
    shift+Tab OK shift+Tab Cancel
  "$probe" "Resolve Issues" "$session/unused.png" --at-once --key space --gone >/dev/null ||
    fail "Space on the focused Cancel did not close the resolve dialog"
  [ "$(ls "$trash" 2>/dev/null | wc -l)" -eq 0 ] || fail "Cancel pressed with Space trashed something"
  containers | cmp -s - "$session/before" || fail "Cancel pressed with Space changed the containers"
  # Opened again, the focus on its first check box: Return answers the default button, OK.
  "$probe" Shelfwright "$session/unused.png" --at-once --click $((-145 * scale)) $((-14 * scale)) --keep >/dev/null ||
    fail "the main window went"
  # shellcheck disable=SC2086
  answer=$("$probe" "Resolve Issues" "$session/unused.png" $cols --keep) || fail "the resolve dialog did not open again"
  [ "$(ring_of)" = "$first" ] || fail "the focus did not start on the first check box again: $(ring_of)"
  "$probe" "Resolve Issues" "$session/unused.png" --at-once --key Return --gone >/dev/null ||
    fail "Return did not answer the resolve dialog"
  await_trash "Return in the resolve dialog"
  containers >"$session/resolved"
  # The first library's Move: the first button's face in its line, 26 points below the list's
  # top (the header's accent line lies 54 points below the window's top, a title bar lower
  # where the window shows one).
  row=""
  x=$((400 * scale))
  while [ $x -le $((940 * scale)) ]; do
    row="$row --pixel $x $((82 * scale)) --pixel $x $((102 * scale))"
    x=$((x + 2))
  done
  # shellcheck disable=SC2086
  line=$("$probe" Shelfwright "$session/unused.png" --at-once --pixel $((500 * scale)) $((54 * scale)) $row --keep) ||
    fail "the main window went"
  lineY=$((82 * scale))
  echo "$line" | grep -q "^pixel $((500 * scale)) $((54 * scale)) 2F6FD0$" || lineY=$((102 * scale))
  moveX=$(echo "$line" | sed -n "s/^pixel \([0-9]*\) $lineY 5F6465$/\1/p" | head -n 1)
  [ -n "$moveX" ] || fail "no Move button in the first library's line"
  "$probe" Shelfwright "$session/unused.png" --at-once --click $((moveX + 8 * scale)) "$lineY" --keep >/dev/null ||
    fail "the main window went"
  dialog=$("$probe" "Move Libraries" "$screenshots/shelfwright-$flow-move-dialog.png" --keep) ||
    fail "the first library's Move did not open the move dialog"
  height=$(echo "$dialog" | sed -n 's/^size [0-9]* \([0-9]*\)$/\1/p')
  cols=$(columns "$height")
  walk "Move Libraries" Tab left Tab Cancel
  "$probe" "Move Libraries" "$session/unused.png" --at-once --key space --gone >/dev/null ||
    fail "Space on the focused Cancel did not close the move dialog"
  containers | cmp -s - "$session/resolved" || fail "Cancel pressed with Space moved containers"
  ;;
chooser)
  # The native buttons of our dialogs and of GTK's keep to the windows' bottom right corner.
  chooser="Choose Library Destination Folder"
  "$probe" "Install Libraries" "$session/unused.png" --click 28 215 --keep >/dev/null ||
    fail "the register dialog did not appear"
  asked=$("$probe" "$chooser" "$screenshots/shelfwright-folder-chooser.png" --keep) ||
    fail "choosing a folder mode without a folder did not open the folder chooser"
  echo "$asked"
  # GTK's chooser lists the program's working folder among its places: the folder the program
  # was started from, never one inside the bundle.
  working=$(readlink "/proc/$shelfwright/cwd")
  echo "working folder: $working"
  [ "$working" = "$started" ] || fail "the program works in $working, not in $started where it was started"
  case "$working" in "$(dirname "$(dirname "$(dirname "$program")")")"*) fail "the program works inside its bundle";; esac
  "$probe" "$chooser" "$session/unused.png" --at-once --click -140 -24 --gone >/dev/null ||
    fail "Cancel did not close the folder chooser"
  dialog=$("$probe" "Install Libraries" "$screenshots/shelfwright-register-dialog-without-folder.png" --pixel -50 -23 \
    --keep) || fail "the register dialog did not stay"
  echo "$dialog"
  # The toolkit-drawn OK's face, disabled here: the chosen folder must change it.
  disabled_ok=$(echo "$dialog" | grep "^pixel -50 -23 " | cut -d' ' -f4)
  [ -n "$disabled_ok" ] || fail "no pixel of OK without a folder"
  # A folder typed into the dialog's path field is where the chooser starts: its one subfolder
  # is picked in the chooser's list and taken with Select.
  "$probe" "Install Libraries" "$session/unused.png" --click 246 267 --wait 300 --type "$session/chosen" --key Tab \
    --wait 300 --click 490 267 --keep >/dev/null || fail "the register dialog did not stay"
  "$probe" "$chooser" "$screenshots/shelfwright-folder-chooser-picked.png" --click 400 85 --wait 300 --click -50 -24 \
    --gone >/dev/null || fail "Choose... did not open the folder chooser, or Select did not close it"
  # The chosen folder enables OK; the dialog's own Cancel ends it without installing.
  dialog=$("$probe" "Install Libraries" "$screenshots/shelfwright-register-dialog-with-folder.png" --pixel -50 -23 \
    --click -140 -23 --gone) || fail "Cancel did not close the register dialog"
  echo "$dialog"
  echo "$dialog" | grep -q "^pixel -50 -23 $disabled_ok$" && fail "OK is not enabled with the chosen folder"
  ;;
escape)
  # Escape as soon as the dialog shows, before anything in it was clicked (a native button of
  # it has GTK's focus), cancels it.
  dialog=$("$probe" "Install Libraries" "$screenshots/shelfwright-register-dialog-escape.png" --escape --keep --gone) ||
    fail "Escape did not close the register dialog as soon as it showed"
  echo "$dialog"
  ;;
quiet)
  # The chooser closed with Escape, then the register dialog.
  "$probe" "Install Libraries" "$session/unused.png" --click 28 215 --keep >/dev/null ||
    fail "the register dialog did not appear"
  "$probe" "Choose Library Destination Folder" "$screenshots/shelfwright-quiet-chooser.png" --escape --gone >/dev/null ||
    fail "Escape did not close the folder chooser"
  # A folder path longer than the field, typed into it: the field shows its end, and the
  # pointer resting on the field shows it whole in the tooltip.
  long="$session/chosen/a folder on the way/another folder on the way/and yet another one/Libraries"
  "$probe" "Install Libraries" "$session/unused.png" --click 246 267 --wait 300 --type "$long" --key Tab --wait 300 \
    --click 300 380 --wait 300 --hover 246 267 --wait 200 --hover 250 268 --wait 2500 --keep >/dev/null ||
    fail "the register dialog did not stay"
  "$probe" "Install Libraries" "$screenshots/shelfwright-quiet-long-path.png" --at-once --escape --gone >/dev/null ||
    fail "Escape did not close the register dialog"
  # The first line's details (its "Details" box 154 left of its right end, 35 below its top) and
  # the "Issue" button of its first container line (at the line's right end): the alert, closed
  # with Escape. The window may lie a title bar lower than the template.
  sleep 2
  first=$("$probe" Shelfwright "$session/unused.png" --pixel 500 54 --keep) || fail "the main window did not appear"
  dy=$(shift_of "$first" "500 54" 2F6FD0)
  "$probe" Shelfwright "$screenshots/shelfwright-quiet-details.png" --at-once --click -164 $((91 + dy)) --wait 700 \
    --click -57 $((139 + dy)) --keep >/dev/null || fail "the main window went"
  "$probe" Warning "$screenshots/shelfwright-quiet-alert.png" --escape --gone >/dev/null ||
    fail "the Issue button showed no alert, or Escape did not close it"
  ;;
quit)
  # Resolve... once the scan has found the duplicate; its dialog's first check box has the
  # focus ring, whose left side a Tab after Ctrl+Q takes away.
  "$probe" Shelfwright "$session/unused.png" --until -185 -24 5F6465 --click -145 -14 --keep >/dev/null ||
    fail "the main window did not offer Resolve..."
  "$probe" "Resolve Issues" "$screenshots/shelfwright-quit-in-dialog.png" --until 18 20 2F6FD0 --key ctrl+q --key Tab \
    --keep >/dev/null || fail "the resolve dialog did not appear with its focus ring"
  "$probe" "Resolve Issues" "$session/unused.png" --at-once --until-not 18 20 2F6FD0 --escape --gone >/dev/null ||
    fail "Ctrl+Q in the resolve dialog ended it, or the keys after it did not reach it"
  kill -0 "$shelfwright" 2>/dev/null || fail "Ctrl+Q in the resolve dialog ended the program"
  # The filter field at the header's left end, where the cursor often is: a name typed there,
  # then Ctrl+Q. The window may lie a title bar lower than the template.
  first=$("$probe" Shelfwright "$session/unused.png" --pixel 500 54 --keep) || fail "the main window did not appear"
  dy=$(shift_of "$first" "500 54" 2F6FD0)
  "$probe" Shelfwright "$session/unused.png" --at-once --click 150 $((28 + dy)) --wait 300 --type "Strings" --wait 500 \
    --keep >/dev/null || fail "the main window went"
  "$probe" Shelfwright "$screenshots/shelfwright-quit-from-filter.png" --at-once --key ctrl+q --keep --gone >/dev/null ||
    fail "Ctrl+Q typed in the filter field did not close the main window"
  wait_program_end || fail "Ctrl+Q typed in the filter field did not end the program"
  [ "$status" -eq 0 ] || fail "exit status $status"
  echo "Ctrl+Q typed in the filter field ended the program; screenshots in $screenshots"
  exit 0
  ;;
support)
  # "About" at the header's right end; the window may lie a title bar lower than the template.
  sleep 2
  "$probe" Shelfwright "$session/unused.png" --click-with ctrl -26 36 --keep >/dev/null ||
    fail "the main window did not appear"
  support=$("$probe" "System Information" "$screenshots/shelfwright-support-information.png" --gone) ||
    fail "the Control-click on About did not open the support information, or it did not close"
  echo "$support"
  ;;
tab)
  # Tab walks the main window's controls in reading order, toolkit-drawn and native ones alike,
  # and passes the greyed-out Delete by; Shift-Tab walks back. The pointer rests on the list,
  # so a line's tooltip is up meanwhile: the keys still reach the main window. At each step the
  # ring's left side beside the control shows the skin's focus colour, the previous control's
  # ring is gone, and the control's face inside the ring looks as it did before any focus.
  sleep 2
  table="filter 86 28 177 20 Tab
Clear 268 28 298 20 Tab
Instruments 332 28 374 20 Tab
All 416 28 437 20 Tab
sort-menu 822 28 870 20 Tab
About 936 28 966 20 Tab
first-line-Selected 8 92 20 86 Tab
first-line-Move 690 91 722 82 Tab
first-line-Details 826 91 838 91 shift+Tab
first-line-Move-again 690 91 722 82"
  first=$("$probe" Shelfwright "$screenshots/shelfwright-tab-none.png" --pixel 500 54 --keep) ||
    fail "the main window did not appear"
  dy=$(shift_of "$first" "500 54" 2F6FD0)
  faces=$(echo "$table" | while read -r control x y fx fy next; do printf -- "--pixel %s %s " "$fx" "$((fy + dy))"; done)
  # The faces' options are split into words on purpose: numbers alone.
  # shellcheck disable=SC2086
  before=$("$probe" Shelfwright "$session/unused.png" --at-once $faces --key Tab --keep) || fail "the main window went"
  focus="2[EF]6[EF][CD][0-9A-F]"
  previous=""
  key=Tab
  # The control, its ring's pixel, a pixel of its face, the key pressed next.
  while read -r control x y fx fy next; do
    sleep 0.3
    # The previous ring's place is two numbers, split into words on purpose.
    # shellcheck disable=SC2086
    shot=$("$probe" Shelfwright "$screenshots/shelfwright-tab-$control.png" --at-once --pixel "$x" $((y + dy)) \
      --pixel "$fx" $((fy + dy)) ${previous:+--pixel $previous} ${next:+--key "$next"} --keep) || fail "the main window went"
    echo "$shot" | grep -q "^pixel $x $((y + dy)) $focus$" || fail "$key did not bring the focus ring to $control: $shot"
    [ -n "$previous" ] && echo "$shot" | grep -q "^pixel $previous $focus$" &&
      fail "the focus ring stayed on the control before $control: $shot"
    face=$(echo "$before" | grep "^pixel $fx $((fy + dy)) " | cut -d' ' -f4)
    echo "$shot" | grep -q "^pixel $fx $((fy + dy)) $face$" || fail "the focus ring changed the face of $control: $shot"
    echo "$key: $control"
    previous="$x $((y + dy))"
    key=$next
  done <<TABLE
$table
TABLE
  # Space, as in every GTK program: on the focused Move it opens the move dialog (closed with
  # Escape); on the Details box, which Tab brings the focus to next, it opens the line's
  # details, whose container lines lie on their own ground below the line.
  "$probe" Shelfwright "$session/unused.png" --at-once --key space --keep >/dev/null || fail "the main window went"
  "$probe" "Move Libraries" "$screenshots/shelfwright-space-move.png" --escape --gone >/dev/null ||
    fail "Space did not press the focused Move"
  sleep 0.3
  "$probe" Shelfwright "$session/unused.png" --at-once --key Tab --wait 300 --key space --wait 700 --keep >/dev/null ||
    fail "the main window went"
  shot=$("$probe" Shelfwright "$screenshots/shelfwright-space-details.png" --at-once --pixel 300 $((140 + dy)) --keep) ||
    fail "the main window went"
  echo "$shot" | grep -q "^pixel 300 $((140 + dy)) ECF0F7$" || fail "Space did not tick the focused Details: $shot"
  echo "Space pressed Move and ticked Details"
  ;;
*)
  fail "no such flow: $flow"
  ;;
esac

# The main window is still there; closing it ends the program.
main=$("$probe" Shelfwright "$screenshots/shelfwright-main-window-after-$flow.png" --gone) ||
  fail "the main window did not stay or did not close"
echo "$main"
wait_program_end || fail "closing the main window did not end the program"
[ "$status" -eq 0 ] || fail "exit status $status"
# The log is read where the run wrote it: what it must not hold below is looked for there.
grep -q "Platform: GTK" "$log" || fail "not the GTK platform"

case "$flow" in
register)
  grep -q "Register KPX Sounds" "$log" && fail "the cancelled install registered content"
  [ "$(ls "$session/given" | wc -l)" -eq 3 ] || fail "the given files did not all stay"
  echo "the register dialog opened over the main window and cancelling it installed nothing; screenshots in $screenshots"
  ;;
resolve | small | small2)
  # Exactly the listed copy went: one container fewer, that one in the trash.
  containers >"$session/after"
  gone=$(comm -23 "$session/before" "$session/after")
  echo "moved to the trash: $gone"
  [ "$(echo "$gone" | grep -c .)" -eq 1 ] || fail "not exactly one container went"
  [ -z "$(comm -13 "$session/before" "$session/after")" ] || fail "containers appeared"
  [ "$(ls "$trash" | wc -l)" -eq 1 ] || fail "not exactly one file is in the trash"
  [ -f "$trash/$(basename "$gone")" ] || fail "the container that went is not in the trash"
  echo "the resolve dialog opened over the main window and its OK moved the duplicate to the trash; screenshots in $screenshots"
  ;;
escape)
  grep -q "Register KPX Sounds" "$log" && fail "the cancelled install registered content"
  [ "$(ls "$session/given" | wc -l)" -eq 3 ] || fail "the given files did not all stay"
  echo "Escape cancelled the register dialog as soon as it showed; screenshots in $screenshots"
  ;;
quiet)
  # GLib's and GTK's warnings and criticals, each a line of their own on standard error.
  warnings=$(grep -c -e "-WARNING \*\*" -e "-CRITICAL \*\*" "$session/program.log")
  [ "$warnings" -eq 0 ] || { grep -e "-WARNING \*\*" -e "-CRITICAL \*\*" "$session/program.log" | head -n 5;
    fail "$warnings warnings while the chooser and the alert were closed with Escape"; }
  echo "Escape closed the folder chooser and an alert without a warning; screenshots in $screenshots"
  ;;
support)
  echo "the Control-click on About opened the support information; screenshots in $screenshots"
  ;;
tab)
  echo "Tab and Shift-Tab walked the main window's controls in reading order; screenshots in $screenshots"
  ;;
chooser)
  # Nothing was installed; the chosen folder is remembered for the next choice.
  grep -q "Register KPX Sounds" "$log" && fail "the cancelled install registered content"
  [ "$(ls "$session/given" | wc -l)" -eq 3 ] || fail "the given files did not all stay"
  grep -rlq -- "$session/chosen/Libraries" "$session/home/Library/Preferences" || fail "the chosen folder was not remembered"
  echo "the folder chooser opened from the register dialog, was cancelled, then chose a folder; screenshots in $screenshots"
  ;;
esac
