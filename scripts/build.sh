#!/usr/bin/env bash
# Sets up the machine, builds everything and lays out Shelfwright.app in build/default.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default
cmake --build --preset default
echo "bundle: build/default/Shelfwright.app"
