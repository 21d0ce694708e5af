#!/bin/sh
# Every shell script of the tree quotes what it expands: shellcheck's checks of word splitting
# and globbing (a path with a space must stay one argument). A list split into words on purpose
# says so where it is split. $1 is the source tree. Answers 77 (skipped) without shellcheck,
# which the set-up installs (scripts/deps.sh).
set -u
command -v shellcheck >/dev/null 2>&1 || { echo "shellcheck is not installed"; exit 77; }
cd "$1" || exit 1
scripts=$(git ls-files '*.sh' 2>/dev/null || find . -path ./build -prune -o -name '*.sh' -print)
[ -n "$scripts" ] || { echo "no shell scripts found in $1"; exit 1; }
# Split on purpose: the file names hold no blanks (git and find list one per line).
# shellcheck disable=SC2086
shellcheck --format=gcc --include=SC2086,SC2046,SC2048,SC2068,SC2206,SC2207,SC2231 $scripts
