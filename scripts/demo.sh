#!/usr/bin/env bash
# Sets up the machine, builds Shelfwright and starts it on a generated demo content tree under a temporary root, so that nothing of
# the machine's own content or settings is touched. PRESET names the build (default "default",
# which scripts/build.sh makes); the root is removed when the program ends. Extra arguments go
# to the program (for example "-hide -createlist /tmp/lists").
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${PRESET:-default}
build=build/$preset
bash scripts/deps.sh
if [ ! -d "$build" ]; then
  cmake --preset "$preset"
fi
cmake --build "$build" --target Shelfwright shelfwright_demo_content
# The session folder of the X tests' script, which also knows where the program logs, is the
# demo's root; the demo runs on the display it is started from.
. scripts/xsession.sh
root=$x_session
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/tmp"
export SHELFWRIGHT_ROOT=$root HOME=$root/home
"$build/app/shelfwright_demo_content"
echo "demo root: $root (the log is $(program_log "$root" "$HOME"))"
echo "Moving and deleting need the installed helper, which a root in /tmp cannot take: see the README."
"$build/Shelfwright.app/Rodarids/MacOS/Shelfwright" "$@"
