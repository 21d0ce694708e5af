#!/bin/sh
# An unattended move on an X server of its own (with a window manager): the program runs on the
# GTK platform with its main window up while the real helper moves a given container, and the run
# must end by itself with the container at its destination, as it does headless. The app tests'
# X case does the work (it makes the path root, the helper and the container); this script gives
# it the X server. Answers 77 (skipped) where no virtual X server is installed.
tests=$1
suppressions=$2
. "$(dirname "$0")/../../scripts/xsession.sh"
start_program_session "the GUI move test"
GDK_BACKEND=x11 GTK_THEME=Adwaita NO_AT_BRIDGE=1 GTK_USE_PORTAL=0 \
  LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  "$tests" --gtest_filter='UnattendedRunTest.UnattendedMovesEndOnTheXServer' >"$x_session/tests.log" 2>&1
status=$?
cat "$x_session/tests.log"
grep -q "\[  PASSED  \] 1 test" "$x_session/tests.log" || { echo "the move on the X server did not run and pass"; exit 1; }
exit $status
