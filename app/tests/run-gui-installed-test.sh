#!/bin/sh
# The installed program on an X server of its own (with a window manager): the bundle copied
# into a root only root can change and installed there by the launcher's install step, so that
# the program runs set-group-id to the helper's callers, with the helper behind its launcher.
# A user's unattended move with the main window up reaches the helper and ends with the
# containers at their destination; then, for the user and for root, the main window opens with
# the library the move registered (its screenshot kept in the folder given third) and closing it
# ends the program with exit status 0. The user's install of other given content through the
# register dialog, answered with Return, says it registered the content once the moves have taken
# it into the default library folder, not while it still lies where it was given. Last, a user's
# session as a desktop gives it, with the
# user's session bus: the folder chooser and the alert of a move into a folder only root may
# write, each closed with Escape, and a click on the Move of root's library in the maker's
# folder, which its line does not offer, leave not one warning of GLib or GTK on standard error
# (the window process is an ordinary one of the user's, whose settings reach dconf through that
# bus), and the alert says what holds here.
# Answers 77 (skipped) where no virtual X server is installed or the test does not run as root.
program=$1
probe=$2
screenshots=$3
demo=$4
suppressions=$5
if [ "$(id -u)" != 0 ]; then
  echo "installing the program needs root: the installed program's GUI test is skipped"
  exit 77
fi
. "$(dirname "$0")/../../scripts/xsession.sh"
mkdir -p /run/shelfwright-tests && chmod 755 /run/shelfwright-tests
root=$(mktemp -d /run/shelfwright-tests/gui-XXXXXX)
chmod 755 "$root"
launcher=""
finish_installed_session() {
  [ -n "$launcher" ] && kill "$launcher" 2>/dev/null
  finish_program_session
  rm -rf "$root"
}
start_program_session "the installed program's GUI test"
trap finish_installed_session EXIT INT TERM
# The logs of the user's runs and of root's.
user_log=$(program_log "$root" "$root/home/user" 65534)
roots_log=$(program_log "$root" "$root/home" 0)
log=$user_log
fail() {
  echo "$1:"; cat "$root/program.log" "$log" "$root/launcher.err" 2>/dev/null
  exit 1
}

bundle=$(cd "$(dirname "$program")/../.." && pwd)
mkdir -p "$root/Programs" "$root/opt/helper" "$root/Library/PrivilegedHelperTools" "$root/tmp" "$root/home/user/Mine" \
  "$root/Library/Application Support/Quillmark/Rodarid/KPX Sound"
chmod 1777 "$root/tmp"
cp -a "$bundle" "$root/Programs/" && chown -R root:root "$root/Programs"
cp "$bundle/Rodarids/Library/LaunchServices/"* "$root/opt/helper/"
installed="$root/Programs/$(basename "$bundle")/Rodarids/MacOS/Shelfwright"
# A group that no one belongs to: a number without an entry in the group database.
group=47031
while getent group "$group" >/dev/null; do group=$((group + 1)); done
"$root/opt/helper/CarvelLibraryInstallerHelperLauncher" --install "$installed" --root "$root" --group "$group" \
  --helper "$root/opt/helper/com.quillmark.CarvelLibraryInstallerHelper" >"$root/install.log" 2>&1 ||
  { cat "$root/install.log"; fail "the install step failed"; }
[ -g "$installed" ] || fail "the installed program is not set-group-id"
SHELFWRIGHT_ROOT="$root" "$root/Library/PrivilegedHelperTools/CarvelLibraryInstallerHelperLauncher" 2>"$root/launcher.err" &
launcher=$!
chown -R 65534:65534 "$root/home/user"
as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"

# Runs the installed program on the display, as the user when "user" is given first, and keeps
# its main window's screenshot under the name given second; closing the window must end it.
open_main_window() {
  who=$1
  home="$root/home"
  runner=""
  log=$roots_log
  if [ "$who" = user ]; then home="$root/home/user"; runner=$as_user; log=$user_log; fi
  rm -f "$log"
  HOME="$home" SHELFWRIGHT_ROOT="$root" GDK_BACKEND=x11 NO_AT_BRIDGE=1 GTK_USE_PORTAL=0 \
    LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
    $runner "$installed" >"$root/program.log" 2>&1 &
  shelfwright=$!
  size=$("$probe" Shelfwright "$screenshots/$2" | head -n 1) || fail "the main window did not appear for $who"
  wait_program_end || fail "closing the main window did not end the program for $who"
  [ "$status" -eq 0 ] || fail "exit status $status for $who"
  grep -q "Platform: GTK" "$log" || fail "not the GTK platform for $who"
  echo "the installed program's main window opened for $who ($size)"
}
# The user's move with the main window up goes through the gate to the helper.
$as_user mkdir "$root/home/user/given"
HOME="$root/home/user" SHELFWRIGHT_ROOT="$root" $as_user "$demo" --given "$root/home/user/given" ||
  fail "the given containers could not be written"
rm -f "$log"
HOME="$root/home/user" SHELFWRIGHT_ROOT="$root" GDK_BACKEND=x11 NO_AT_BRIDGE=1 GTK_USE_PORTAL=0 \
  LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  $as_user "$installed" -unattended -autoclose -moveto "$root/home/user/Mine" "$root/home/user/given" >"$root/program.log" 2>&1 &
shelfwright=$!
wait_program_end || fail "the user's unattended move did not end"
[ "$status" -eq 0 ] || fail "exit status $status of the user's unattended move"
grep -q "Platform: GTK" "$log" || fail "the move did not run on the GTK platform"
moved=$(ls "$root/home/user/Mine" | grep -c '\.kpxsound$')
left=$(ls "$root/home/user/given" | grep -c '\.kpxsound$')
[ "$moved" -gt 0 ] && [ "$left" -eq 0 ] || fail "the containers are not at their destination ($moved moved, $left left)"
echo "the user's move on the display moved $moved containers through the helper"
mkdir -p "$screenshots"
open_main_window user shelfwright-installed-user.png
open_main_window root shelfwright-installed-root.png

# Return answers the register dialog's default, the default library folder; the alert that says
# the content was registered may come only once no file is left where it was given.
$as_user mkdir "$root/home/user/more"
HOME="$root/home/user" SHELFWRIGHT_ROOT="$root" $as_user "$demo" --given-more "$root/home/user/more" ||
  fail "the other given containers could not be written"
log=$user_log
rm -f "$log"
HOME="$root/home/user" SHELFWRIGHT_ROOT="$root" GDK_BACKEND=x11 NO_AT_BRIDGE=1 GTK_USE_PORTAL=0 \
  LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  $as_user "$installed" "$root/home/user/more" >"$root/program.log" 2>&1 &
shelfwright=$!
"$probe" "Install Libraries" "$screenshots/shelfwright-installed-register-dialog.png" --key Return --keep --gone \
  >/dev/null || fail "the register dialog did not appear, or Return did not answer it"
"$probe" Information "$screenshots/shelfwright-installed-registered.png" --keep >/dev/null ||
  fail "no alert said that the content was registered"
left=$(ls "$root/home/user/more" | grep -c '\.kpxsound$')
[ "$left" -eq 0 ] || fail "the alert said the content was registered while $left of its files lay where they were given"
grep -q "KPX Sounds registered successfully." "$log" || fail "the alert was not the registration's"
"$probe" Information "$root/unused.png" --at-once --key Return --gone >/dev/null || fail "Return did not close the alert"
"$probe" Shelfwright "$root/unused.png" --gone >/dev/null || fail "the main window did not close"
wait_program_end || fail "closing the main window did not end the user's install"
[ "$status" -eq 0 ] || fail "exit status $status of the user's install"
echo "the user's install through the register dialog said it registered the content once it was moved"

# The user's session: a session bus of the user's (dbus-run-session) and no runtime folder
# that would lead GLib to another. Root's libraries (one of each family) lie in the local
# domain beside the user's library the move registered.
command -v dbus-run-session >/dev/null 2>&1 || { echo "no dbus-run-session: the user's session is not tried"; exit 0; }
HOME="$root/home" SHELFWRIGHT_ROOT="$root" "$demo" --families >/dev/null || fail "root's libraries could not be written"
mkdir -p "$root/disk/RootOnly"
log=$user_log
rm -f "$log"
# GTK's file chooser takes GLib past its first block of quarks, which GLib then drops on purpose
# (see run-gui-dialogs-test.sh): that allocation is let through.
{ cat "$suppressions"; echo "leak:_dl_init"; } >"$root/lsan.supp"
$as_user env -u XDG_RUNTIME_DIR HOME="$root/home/user" SHELFWRIGHT_ROOT="$root" GDK_BACKEND=x11 NO_AT_BRIDGE=1 \
  GTK_USE_PORTAL=0 LSAN_OPTIONS="suppressions=$root/lsan.supp:fast_unwind_on_malloc=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  dbus-run-session -- "$installed" >"$root/program.log" 2>&1 &
shelfwright=$!
# All libraries by name, a line of 72 each below the header's 56: root's "Brindle Pads" first,
# the user's "Given Strings" fourth; their Move buttons 277 left of the window's right, 34
# below their tops. The move dialog's "Move into this folder:" without a folder opens the
# chooser; then the dialog takes a folder only root may write, typed into its path field.
sleep 2
"$probe" Shelfwright "$root/unused.png" --click 797 27 --wait 1000 --click -277 306 --keep >/dev/null ||
  fail "the main window did not appear for the user's session"
"$probe" "Move Libraries" "$root/unused.png" --click 28 212 --keep >/dev/null || fail "the move dialog did not appear"
"$probe" "Choose Library Destination Folder" "$screenshots/shelfwright-installed-chooser.png" --escape --gone >/dev/null ||
  fail "Escape did not close the folder chooser"
"$probe" "Move Libraries" "$root/unused.png" --click 246 242 --wait 300 --type "$root/disk/RootOnly" --key Tab \
  --wait 300 --click 300 310 --wait 300 --keep >/dev/null || fail "the move dialog did not stay"
"$probe" "Move Libraries" "$screenshots/shelfwright-installed-move-dialog.png" --at-once --click -50 -23 --gone >/dev/null ||
  fail "OK did not close the move dialog"
# The move is refused: its alert names the folder the user may not write.
"$probe" Error "$screenshots/shelfwright-installed-move-failed.png" --escape --gone >/dev/null ||
  fail "no alert of the failed move"
# The user is named as the system names it.
user_name=$(getent passwd 65534 | cut -d: -f1)
grep -q "movefile refused: user ${user_name:-65534} may not write in '$root/disk/RootOnly'" "$log" ||
  fail "the move was not refused for the folder only root may write"
# Root's library in the maker's folder is root's, which the helper moves for root alone: its line
# offers no Move, so a click there opens nothing (the main window closes below, which a dialog
# would keep open), and the library stays where it is, root's.
sleep 1
"$probe" Shelfwright "$screenshots/shelfwright-installed-session.png" --click -277 90 --wait 1000 --keep >/dev/null ||
  fail "the main window did not stay"
"$probe" Shelfwright "$screenshots/shelfwright-installed-roots-library.png" --at-once --keep >/dev/null ||
  fail "the main window did not stay"
rodarid="$root/Library/Application Support/Quillmark/Rodarid/KPX Sound"
! grep -q "moveKPXSound OK:$rodarid/KPX Sound - .*/Brindle Pads.kpxsound" "$log" ||
  fail "root's library in the maker's folder was moved for the user"
[ "$(stat -c %u "$rodarid/Brindle Pads/Brindle Pads.kpxsound" 2>/dev/null)" = 0 ] ||
  fail "root's library in the maker's folder is no longer root's where it was"
"$probe" Shelfwright "$root/unused.png" --at-once --gone >/dev/null || fail "the main window did not close"
wait_program_end || fail "closing the main window did not end the user's session"
# Not one warning, of dconf or anything else of GLib's and GTK's.
warnings=$(grep -c -e "-WARNING \*\*" -e "-CRITICAL \*\*" "$root/program.log")
[ "$warnings" -eq 0 ] || { grep -e "-WARNING \*\*" -e "-CRITICAL \*\*" "$root/program.log" | sort | uniq -c | head -n 5;
  fail "$warnings warnings in the user's session"; }
# The chooser's settings went where the user's settings go.
[ -s "$root/home/user/.config/dconf/user" ] || fail "the user's session kept no settings"
echo "the user's session on the installed program closed the chooser and the alerts, and left root's library to root, without a warning"
echo "screenshots in $screenshots"

