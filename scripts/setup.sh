#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent; runs as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev libgl-dev qt6-gtk-platformtheme
  libsqlcipher-dev sqlcipher
  libssl-dev
  libfreexl-dev libzip-dev libxlsxwriter-dev libshp-dev
  libkainjow-mustache-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils xvfb xauth xdotool openbox fonts-dejavu-core
  default-jdk-headless
  mdbtools mdbtools-dev libmdb3
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "All packages present."
fi
