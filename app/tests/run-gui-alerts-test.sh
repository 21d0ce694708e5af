#!/bin/sh
# The installed program's alerts on a small screen (1366 x 768) of an X server of its own with a
# window manager, run by cases of the app tests, which install the program and make the user's
# content, the read-only registration folder and the helper; this script gives them the X server:
#   AStopSignalEndsAWindowRunWhateverAlertItShows: SIGTERM while a window run's report alert or
#     a failed move's alert waits ends the run at once, as a stopped run, for a user and for root.
#   ResolvesUnregisteringSaysWhichLinksStayedAndWhy: the user's "Unregister containers that are
#     missing" of another user's dangling links says in an alert which links stayed and why.
#   AHiddenRunsReportAlertFitsTheScreenAtItsScale: a hidden run's report alert is the window run's,
#     sized against the screen and drawn at its scale, its buttons on the screen, at GDK_SCALE 1
#     and 2.
#   AHiddenRunsAlertClosedByEscapeOrTheWindowManagerWarnsOfNothing: no GTK warning when a hidden
#     run's report alert is closed with Escape or by the window manager.
# The screenshots are kept in the folder given third.
# Answers 77 (skipped) where no virtual X server is installed.
tests=$1
suppressions=$2
screenshots=$3
cases=InstalledAlertsTest.*
x_screen=1366x768x24
. "$(dirname "$0")/../../scripts/xsession.sh"
start_program_session "the GUI alerts test"
mkdir -p "$screenshots"
export SHELFWRIGHT_SCREENSHOTS="$screenshots"
LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  "$tests" --gtest_filter="$cases" >"$x_session/tests.log" 2>&1
status=$?
cat "$x_session/tests.log"
grep -q "\[  PASSED  \] 4 tests" "$x_session/tests.log" || { echo "the alerts on the X server did not run and pass"; exit 1; }
exit $status
