#!/bin/sh
# A hidden run on an X server of its own: one that only writes its list loads no window
# platform (its libraries, as the loader names them, hold no GTK module), and one that has an
# alert to show loads it then and shows the alert on the display, where the probe answers it
# with Return; the run ends by itself, and the alert it showed is not said on standard error as
# an unanswered one. A stop signal while the alert is up closes it and ends the run. Given the
# app tests sixth, their cases of a hidden run's alerts over a helper and content of their own
# run on this X server too: the report alert with its list as the window's run shows it, and the
# run's own work going on while an alert waits.
# Answers 77 (skipped) where no virtual X server is installed.
program=$1
probe=$2
demo=$3
screenshots=$4
suppressions=$5
tests=$6
. "$(dirname "$0")/../../scripts/xsession.sh"
start_program_session "the GUI hidden-run test"
mkdir -p "$screenshots" "$x_session/root/tmp" "$x_session/home" "$x_session/given"
own_home=$HOME
export SHELFWRIGHT_ROOT="$x_session/root" HOME="$x_session/home"
log=$(program_log "$SHELFWRIGHT_ROOT" "$HOME")
run_hidden() {
  GDK_BACKEND=x11 GTK_THEME=Adwaita NO_AT_BRIDGE=1 GTK_USE_PORTAL=0 LD_DEBUG=files \
    LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
    "$program" -hide "$@" >"$x_session/program.log" 2>&1 &
  shelfwright=$!
}

run_hidden -createlist "$x_session/list.json"
wait_program_end || fail "the list-only run did not end"
[ "$status" -eq 0 ] || fail "the list-only run failed ($status)"
[ -f "$x_session/list.json" ] || fail "the list-only run wrote no list"
grep -q "libshelfwright-gtk3" "$x_session/program.log" && fail "the list-only run loaded the GTK module"

# A container that cannot be opened: the run says so in a warning's alert and installs nothing.
head -c 4096 /dev/zero | tr '\0' 'x' >"$x_session/given/damaged.kpxsound"
run_hidden -unattended "$x_session/given"
"$probe" Warning "$screenshots/shelfwright-hidden-alert.png" --key Return >/dev/null ||
  fail "the hidden run's alert did not appear on the display"
wait_program_end || fail "the run did not end once its alert was answered"
[ "$status" -eq 0 ] || fail "the run with the alert failed ($status)"
grep -q "libshelfwright-gtk3" "$x_session/program.log" || fail "the alert was shown without the GTK module"
grep -q "Shelfwright: .*damaged" "$x_session/program.log" && fail "the alert went unanswered instead of being shown"

# A stop signal while the alert waits for its answer closes it and ends the run, failed.
run_hidden -unattended "$x_session/given"
"$probe" Warning "$screenshots/shelfwright-hidden-alert-stopped.png" --keep >/dev/null ||
  fail "the hidden run's alert did not appear on the display again"
kill -TERM "$shelfwright"
wait_program_end || fail "the stop signal did not end the run while its alert waited"
[ "$status" -eq 1 ] || fail "the stopped run ended with $status"
grep -q "Shelfwright: Stopped by signal 15" "$x_session/program.log" || fail "the stopped run did not say so"

if [ -n "$tests" ]; then
  (unset SHELFWRIGHT_ROOT; export HOME="$own_home" SHELFWRIGHT_SCREENSHOTS="$screenshots"
    GDK_BACKEND=x11 GTK_THEME=Adwaita NO_AT_BRIDGE=1 GTK_USE_PORTAL=0 \
      LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
      "$tests" --gtest_filter='UnattendedRunTest.AHiddenRun*OnTheXServer*' >"$x_session/tests.log" 2>&1)
  cat "$x_session/tests.log"
  grep -q "\[  PASSED  \] 2 tests" "$x_session/tests.log" || fail "the hidden run's alert cases did not run and pass"
fi
exit 0
