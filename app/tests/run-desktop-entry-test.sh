#!/bin/sh
# The menu's entry starts the program installed beside it: the build tree given first is
# installed into prefixes other than the configured one, one holding a space, quotes and a dollar
# sign, one holding a percent sign as well, and one staged below DESTDIR. Each entry's Exec names
# its prefix's program as one argument (a wrong prefix, or a path split at its space, would start
# no program or another one); launched through GLib's desktop launcher, as a menu starts it, the
# entry runs that very program (a recording wrapper put in its place hands over to it), with a
# given path whole, and the program names the missing path on standard error. A prefix that no
# entry could name, one holding both a percent sign and an equals sign, is refused with the cause
# before anything is installed there.
# Answers 77 (skipped) where GLib's launcher (gio) is not installed.
build=$1
command -v gio >/dev/null 2>&1 || { echo "gio is not installed: the desktop entry's test is skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
fail() {
  echo "$1"
  for file in "$work"/*.log "$work"/launched; do [ -f "$file" ] && { echo "--- $file"; cat "$file"; }; done
  exit 1
}
relative=lib/shelfwright/Shelfwright.app/Rodarids/MacOS/Shelfwright

# The Exec line, as the entry must hold it for that program: quoted, with \ " ` $ escaped inside
# the quotes and each backslash of that escaped again as the entry's values escape it, % doubled;
# a path holding % handed to env.
expected_exec() {
  case "$1" in *%*) env="env " ;; *) env="" ;; esac
  printf 'Exec=%s"%s" %%F\n' "$env" "$(printf '%s' "$1" | sed -e 's/[\\"`$]/\\\\&/g' -e 's/%/%%/g')"
}

# Installs into the prefix ($1), checks both entries' Exec and launches the menu's entry as a menu
# launches it, with a path that does not exist: the prefix's program must start with it whole.
install_and_launch() {
  prefix=$1
  rm -f "$work/launched" "$work/launch.log"
  cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "the install into '$prefix' failed"
  entry="$prefix/share/applications/Shelfwright.desktop"
  program="$prefix/$relative"
  [ -x "$program" ] || fail "no program at $program"
  for installed in "$entry" "$prefix/lib/shelfwright/Shelfwright.app/Rodarids/Resources/Shelfwright.desktop"; do
    [ "$(grep '^Exec=' "$installed")" = "$(expected_exec "$program")" ] ||
      fail "$installed does not name $program: $(grep '^Exec=' "$installed")"
  done
  if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$entry" >"$work/validate.log" 2>&1 || fail "the entry is not valid"
  fi
  mv "$program" "$program.installed"
  cat >"$program" <<WRAPPER
#!/bin/sh
printf '%s\n' "\$0" "\$@" >"$work/launched"
exec "\$0.installed" "\$@"
WRAPPER
  chmod 755 "$program"
  mkdir -p "$work/home" "$work/root"
  missing="$work/a missing path"
  HOME="$work/home" SHELFWRIGHT_ROOT="$work/root" SHELFWRIGHT_PLATFORM=headless DISPLAY= WAYLAND_DISPLAY= \
    gio launch "$entry" "$missing" >"$work/launch.log" 2>&1 || fail "GLib's launcher could not start the entry of '$prefix'"
  # The launched program runs on after the launcher ends: wait for what it says.
  tries=0
  until grep -q "The given path '$missing' does not exist" "$work/launch.log" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -le 600 ] || fail "the program launched from the entry of '$prefix' did not name the missing path"
    sleep 0.1
  done
  [ "$(printf '%s\n' "$program" "$missing")" = "$(cat "$work/launched")" ] ||
    fail "the entry did not start $program with the path whole"
}
install_and_launch "$work/other prefix/it's \"\$HOME\""
install_and_launch "$work/100% prefix/it's \"\$HOME\""

# A prefix holding % and =: refused before anything is installed, with the cause.
refused="$work/50% = half"
cmake --install "$build" --prefix "$refused" >"$work/refused.log" 2>&1 && fail "the install into '$refused' was not refused"
# CMake wraps its message at blanks.
tr '\n' ' ' <"$work/refused.log" | sed 's/  */ /g' | grep -qF "Not installed: no desktop entry can start '$refused/$relative'" ||
  fail "the refusal of '$refused' does not say why: $(cat "$work/refused.log")"
[ ! -e "$refused" ] || fail "the refused install left files in '$refused'"

# An install staged below DESTDIR names the program by its prefix, where it will be.
DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/shelfwright-entry >"$work/staged.log" 2>&1 ||
  fail "the staged install failed"
[ -x "$work/stage/opt/shelfwright-entry/$relative" ] || fail "no staged program"
staged="$work/stage/opt/shelfwright-entry/share/applications/Shelfwright.desktop"
[ "$(grep '^Exec=' "$staged")" = "$(expected_exec "/opt/shelfwright-entry/$relative")" ] ||
  fail "the staged entry does not name the prefix's program: $(grep '^Exec=' "$staged")"
echo "the desktop entries name and start the installed programs; a prefix no entry can name is refused"
