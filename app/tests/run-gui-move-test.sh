#!/bin/sh
# The program's moves on an X server of its own (with a window manager), run by a case of the
# app tests, which makes the path root, the helper and the content; this script gives it the X
# server. The case is named third:
#   UnattendedMovesEndOnTheXServer (the default): the program runs on the GTK platform with its
#     main window up while the real helper moves given containers, and each run ends by itself
#     with the containers at their destination, as it does headless.
#   AMovingLineShowsItsProgressOnTheXServer: a library's line shows its progress bar while its
#     containers are copied to another volume, each copy held until the window has shown the
#     stage before; the screenshots the GUI probe takes of it are kept in the folder given fourth.
# Answers 77 (skipped) where no virtual X server is installed.
tests=$1
suppressions=$2
case=${3:-UnattendedMovesEndOnTheXServer}
. "$(dirname "$0")/../../scripts/xsession.sh"
start_program_session "the GUI move test ($case)"
if [ -n "$4" ]; then
  mkdir -p "$4"
  export SHELFWRIGHT_SCREENSHOTS="$4"
fi
GDK_BACKEND=x11 GTK_THEME=Adwaita NO_AT_BRIDGE=1 GTK_USE_PORTAL=0 \
  LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  "$tests" --gtest_filter="UnattendedRunTest.$case" >"$x_session/tests.log" 2>&1
status=$?
cat "$x_session/tests.log"
grep -q "\[  PASSED  \] 1 test" "$x_session/tests.log" || { echo "the move on the X server did not run and pass"; exit 1; }
exit $status
