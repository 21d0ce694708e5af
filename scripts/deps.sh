#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev lld pkg-config binutils
          libgtest-dev libgmock-dev libbenchmark-dev libicu-dev libexpat1-dev zlib1g-dev libssl-dev
          libcairo2-dev librsvg2-dev libfontconfig-dev libfreetype-dev fonts-dejavu-core fonts-droid-fallback iproute2
          libgtk-3-dev adwaita-icon-theme xvfb xauth x11-xkb-utils openbox shellcheck)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
