#!/bin/sh
# The menu's entry starts the program installed beside it: the build tree given first is
# installed into prefixes other than the configured one, one holding a space, a quote and a dollar
# sign, and one staged below DESTDIR. Each entry's Exec names its prefix's
# program as one argument (a wrong prefix, or a path split at its space, would start no program
# or another one); launched through GLib's desktop launcher, as a menu starts it, the entry runs
# that very program (a recording wrapper put in its place hands over to it), with a given path
# whole, and the program names the missing path on standard error.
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
# the quotes and each backslash of that escaped again as the entry's values escape it, % doubled.
expected_exec() {
  printf 'Exec="%s" %%F\n' "$(printf '%s' "$1" | sed -e 's/[\\"`$]/\\\\&/g' -e 's/%/%%/g')"
}

# An install into a prefix holding a space, a quote and a dollar sign. (The entry would double a
# percent sign, as desktop entries write it, but GLib looks for the program under the doubled
# name before it launches anything.)
prefix="$work/other prefix/it's \$HOME"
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

# Launched as a menu launches it, with a path that does not exist.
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
  gio launch "$entry" "$missing" >"$work/launch.log" 2>&1 || fail "GLib's launcher could not start the entry"
# The launched program runs on after the launcher ends: wait for what it says.
tries=0
until grep -q "The given path '$missing' does not exist" "$work/launch.log" 2>/dev/null; do
  tries=$((tries + 1))
  [ "$tries" -le 600 ] || fail "the launched program did not name the missing path"
  sleep 0.1
done
[ "$(printf '%s\n' "$program" "$missing")" = "$(cat "$work/launched")" ] || fail "the entry did not start $program with the path whole"

# An install staged below DESTDIR names the program by its prefix, where it will be.
DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/shelfwright-entry >"$work/staged.log" 2>&1 ||
  fail "the staged install failed"
[ -x "$work/stage/opt/shelfwright-entry/$relative" ] || fail "no staged program"
staged="$work/stage/opt/shelfwright-entry/share/applications/Shelfwright.desktop"
[ "$(grep '^Exec=' "$staged")" = "$(expected_exec "/opt/shelfwright-entry/$relative")" ] ||
  fail "the staged entry does not name the prefix's program: $(grep '^Exec=' "$staged")"
echo "the desktop entries name and start the installed programs"
