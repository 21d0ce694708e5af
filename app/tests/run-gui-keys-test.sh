#!/bin/sh
# Shelfwright on an X server of its own (with a window manager) with a "Key Commands.xml" in
# the user's settings folder that gives File/Close the key Command+E, which is Ctrl+E: read at
# start-up, it takes Ctrl+W from closing the main window, Ctrl+E closes it and the program ends
# with exit status 0. The file written at exit keeps Ctrl+E for Close and the default key of
# Quit, which the stored file does not mention. The screenshots are kept in the folder given
# fourth. Answers 77 (skipped) where no virtual X server is installed.
program=$1
probe=$2
screenshots=$4
suppressions=$5
. "$(dirname "$0")/../../scripts/xsession.sh"
session=$x_session
start_program_session "the GUI key-commands test"
settings="$session/home/Library/Preferences/Shelfwright"
mkdir -p "$screenshots" "$session/root/tmp" "$settings"
export SHELFWRIGHT_ROOT="$session/root" HOME="$session/home"
cat >"$settings/Key Commands.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<KeyCommands>
   <list name="Categories" type="list">
      <item>
         <string name="Name" value="File"/>
         <list name="Commands" type="list">
            <item>
               <string name="Name" value="Close"/>
               <string name="Key" value="Command+E"/>
            </item>
         </list>
      </item>
   </list>
</KeyCommands>
XML
GDK_BACKEND=x11 GTK_THEME=Adwaita NO_AT_BRIDGE=1 GTK_USE_PORTAL=0 \
  LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  "$program" >"$session/program.log" 2>&1 &
shelfwright=$!
log=$(program_log "$SHELFWRIGHT_ROOT" "$HOME")
fail() {
  echo "$1"; cat "$session/program.log" "$log"
  exit 1
}
"$probe" Shelfwright "$screenshots/shelfwright-keys-start.png" --key ctrl+w --wait 1000 --keep >/dev/null ||
  fail "the main window did not appear"
# Still there after Ctrl+W; Ctrl+E closes it.
"$probe" Shelfwright "$screenshots/shelfwright-keys-after-ctrl-w.png" --at-once --key ctrl+e --keep --gone ||
  fail "Ctrl+W closed the main window, or Ctrl+E did not close it"
wait_program_end || fail "closing the main window by Ctrl+E did not end the program"
[ "$status" -eq 0 ] || fail "exit status $status"
written=$(tr -d '\r\n' <"$settings/Key Commands.xml" | sed 's/> *</></g')
echo "$written" | grep -q '<string name="Name" value="Close"/><string name="Key" value="Command+E"' ||
  fail "the file written at exit does not keep Command+E for Close: $written"
echo "$written" | grep -q '<string name="Name" value="Quit"/><string name="Key" value="Command+Q"' ||
  fail "the file written at exit lost Quit's default key: $written"
echo "the stored key Ctrl+E closed the main window in place of Ctrl+W and was written again at exit; screenshots in $screenshots"
