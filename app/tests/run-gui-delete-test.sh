#!/bin/sh
# The installed program's deletion in its window on an X server of its own (with a window
# manager), run by a case of the app tests, which installs the program, makes the volume, the
# user's library and the helper; this script gives it the X server:
#   AUsersDeletionInTheWindowGoesToTheHomeTrashOrItsAlertSaysWhy: the user's "Move to Trash" of
#     a library on a volume without a trash for it opens an alert that says why, and goes to
#     the home trash once that can be used.
#   AUsersUnregisterInTheWindowOfAnotherUsersLibrarySaysWhoseItIs: the user's Unregister of
#     another user's library leaves that user's links and opens an alert that says whose they are.
#   AUsersWindowOffersNoMoveOrDeleteOfLibrariesOfOthersInTheDefaultFolder: the lines of root's and
#     another user's libraries in the default folder offer no Move and no Delete, by a click, the
#     focus or a key.
# The screenshots are kept in the folder given third.
# Answers 77 (skipped) where no virtual X server is installed.
tests=$1
suppressions=$2
screenshots=$3
cases=InstalledProgramTest.AUsersDeletionInTheWindowGoesToTheHomeTrashOrItsAlertSaysWhy:InstalledProgramTest.AUsersUnregisterInTheWindowOfAnotherUsersLibrarySaysWhoseItIs:InstalledProgramTest.AUsersWindowOffersNoMoveOrDeleteOfLibrariesOfOthersInTheDefaultFolder
. "$(dirname "$0")/../../scripts/xsession.sh"
start_program_session "the GUI deletion test"
mkdir -p "$screenshots"
export SHELFWRIGHT_SCREENSHOTS="$screenshots"
LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  "$tests" --gtest_filter="$cases" >"$x_session/tests.log" 2>&1
status=$?
cat "$x_session/tests.log"
grep -q "\[  PASSED  \] 3 tests" "$x_session/tests.log" || { echo "the deletion on the X server did not run and pass"; exit 1; }
exit $status
