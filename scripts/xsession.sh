# Sourced by the test scripts that need an X server: start_x_session starts a virtual X server
# of its own (on a free display that the server picks itself, so parallel runs never collide)
# and, where one is installed, a window manager, which maximising, minimising, work areas and
# decorations need. The server repeats no key: a key a test fakes is pressed and released as the
# test says, however long a busy machine keeps the test from sending the release (a repeat of a
# shortcut chose its item twice). stop_x_session ends both and removes the session folder, which
# the caller may use for its own files as "$x_session". The screen is 1920 x 1080 unless the caller sets
# x_screen (WIDTHxHEIGHTxDEPTH) first. program_log says where a run of the program logs
# (scripts/demo.sh takes it from here too).
x_session=$(mktemp -d)
x_server=""
x_manager=""

stop_x_session() {
  [ -n "$x_manager" ] && kill "$x_manager" 2>/dev/null
  [ -n "$x_server" ] && kill "$x_server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$x_session"
}

start_x_session() {
  Xvfb -displayfd 3 -screen 0 "${x_screen:-1920x1080x24}" -nolisten tcp -r 3>"$x_session/display" >"$x_session/server.log" 2>&1 &
  x_server=$!
  # The server names its display once it listens, or ends: waited for however long a busy
  # machine takes (two minutes at most, a server that never gets there).
  tries=0
  while [ ! -s "$x_session/display" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 2400 ] || ! kill -0 "$x_server" 2>/dev/null; then
      echo "the X server did not start:"; cat "$x_session/server.log"
      exit 1
    fi
    sleep 0.05
  done
  DISPLAY=:$(head -n 1 "$x_session/display")
  export DISPLAY
  if command -v openbox >/dev/null 2>&1; then
    openbox --sm-disable >"$x_session/manager.log" 2>&1 &
    x_manager=$!
  fi
}

# Where a run of the program writes its log: root's runs under the path root ($1), in var/log;
# any other user's in Library/Logs of the run's home ($2). $3 is the id of the user the program
# runs as, the caller's where it is left out.
program_log() {
  if [ "${3:-$(id -u)}" = 0 ]; then
    echo "$1/var/log/Shelfwright.log"
  else
    echo "$2/Library/Logs/Shelfwright.log"
  fi
}

# For the tests that run the program: skips (77) where no virtual X server is installed, else
# starts the session and, on every way out, ends the program whose process id the caller keeps
# in $shelfwright, then the session. $1 names the test in the skip message.
start_program_session() {
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "no Xvfb: $1 is skipped"
    rm -rf "$x_session"
    exit 77
  fi
  shelfwright=""
  trap finish_program_session EXIT INT TERM
  start_x_session
  unset WAYLAND_DISPLAY SHELFWRIGHT_PLATFORM
}

# Waits for the program whose process id is in $shelfwright to end and leaves its exit status in
# $status; answers 1 when it is still running after two minutes, a time only a program that
# never ends takes.
wait_program_end() {
  local tries=0
  while kill -0 "$shelfwright" 2>/dev/null; do
    tries=$((tries + 1))
    [ $tries -gt 1200 ] && return 1
    sleep 0.1
  done
  wait "$shelfwright"
  status=$?
  shelfwright=""
}

# For the program tests over generated content, after start_program_session: makes the
# session's root and home, writes the content with the demo writer ($demo, given the arguments),
# starts the program ($program) on the session's display with the leak checker's suppressions
# ($suppressions), and keeps its process id in $shelfwright and its log's path in $log.
start_demo_program() {
  mkdir -p "$screenshots" "$x_session/root/tmp" "$x_session/home"
  export SHELFWRIGHT_ROOT="$x_session/root" HOME="$x_session/home"
  "$demo" "$@" >/dev/null || { echo "no demo content"; exit 1; }
  GDK_BACKEND=x11 GTK_THEME=Adwaita NO_AT_BRIDGE=1 GTK_USE_PORTAL=0 \
    LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
    "$program" >"$x_session/program.log" 2>&1 &
  shelfwright=$!
  log=$(program_log "$SHELFWRIGHT_ROOT" "$HOME")
}

# Ends a program test with the message, the program's output and its log.
fail() {
  echo "$1"; cat "$x_session/program.log" "$log"
  exit 1
}

finish_program_session() {
  [ -n "$shelfwright" ] && kill "$shelfwright" 2>/dev/null
  stop_x_session
}
