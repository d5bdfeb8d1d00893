#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the program (as root).
set -euo pipefail
packages=(cmake g++ make git libsdl2-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev xvfb
  python3-pytest python3-numpy python3-scipy)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
