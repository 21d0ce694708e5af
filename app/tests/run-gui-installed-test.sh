#!/bin/sh
# The installed program on an X server of its own (with a window manager): the bundle copied
# into a root only root can change and installed there by the launcher's install step, so that
# the program runs set-group-id to the helper's callers, with the helper behind its launcher.
# A user's unattended move with the main window up reaches the helper and ends with the
# containers at their destination; then, for the user and for root, the main window opens with
# the library the move registered (its screenshot kept in the folder given third) and closing it
# ends the program with exit status 0.
# Answers 77 (skipped) where no virtual X server is installed or the test does not run as root.
program=$1
probe=$2
screenshots=$3
demo=$4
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
fail() {
  echo "$1:"; cat "$root/program.log" "$root/tmp/Shelfwright.log" "$root/launcher.err" 2>/dev/null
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
  if [ "$who" = user ]; then home="$root/home/user"; runner=$as_user; fi
  rm -f "$root/tmp/Shelfwright.log"
  HOME="$home" SHELFWRIGHT_ROOT="$root" GDK_BACKEND=x11 NO_AT_BRIDGE=1 GTK_USE_PORTAL=0 \
    $runner "$installed" >"$root/program.log" 2>&1 &
  shelfwright=$!
  size=$("$probe" Shelfwright "$screenshots/$2" | head -n 1) || fail "the main window did not appear for $who"
  wait_program_end || fail "closing the main window did not end the program for $who"
  [ $status -eq 0 ] || fail "exit status $status for $who"
  grep -q "Platform: GTK" "$root/tmp/Shelfwright.log" || fail "not the GTK platform for $who"
  echo "the installed program's main window opened for $who ($size)"
}
# The user's move with the main window up goes through the gate to the helper.
$as_user mkdir "$root/home/user/given"
HOME="$root/home/user" SHELFWRIGHT_ROOT="$root" $as_user "$demo" --given "$root/home/user/given" ||
  fail "the given containers could not be written"
rm -f "$root/tmp/Shelfwright.log"
HOME="$root/home/user" SHELFWRIGHT_ROOT="$root" GDK_BACKEND=x11 NO_AT_BRIDGE=1 GTK_USE_PORTAL=0 \
  $as_user "$installed" -unattended -autoclose -moveto "$root/home/user/Mine" "$root/home/user/given" >"$root/program.log" 2>&1 &
shelfwright=$!
wait_program_end || fail "the user's unattended move did not end"
[ $status -eq 0 ] || fail "exit status $status of the user's unattended move"
grep -q "Platform: GTK" "$root/tmp/Shelfwright.log" || fail "the move did not run on the GTK platform"
moved=$(ls "$root/home/user/Mine" | grep -c '\.kpxsound$')
left=$(ls "$root/home/user/given" | grep -c '\.kpxsound$')
[ "$moved" -gt 0 ] && [ "$left" -eq 0 ] || fail "the containers are not at their destination ($moved moved, $left left)"
echo "the user's move on the display moved $moved containers through the helper"
mkdir -p "$screenshots"
open_main_window user shelfwright-installed-user.png
open_main_window root shelfwright-installed-root.png
echo "screenshots in $screenshots"

