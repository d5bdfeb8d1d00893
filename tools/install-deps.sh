#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the program (as root).
set -euo pipefail
# The packaging tests build the Debian package (dpkg-dev) and check it (lintian, appstream,
# desktop-file-utils, man-db). tools/fuzz names what it needs beyond these (clang).
packages=(cmake g++ make git libsdl2-dev libx11-dev nlohmann-json3-dev zlib1g-dev libgtest-dev libbenchmark-dev xvfb
  libgl1-mesa-dri
  python3-pytest python3-numpy python3-scipy dpkg-dev lintian appstream desktop-file-utils man-db)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
