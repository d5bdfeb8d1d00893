#!/bin/sh
# Installs what the atlas generator needs: Debian's python modules, SVG
# renderer and ISO code table through apt, and the pinned npm flag set into
# the cache folder (npm itself comes with Node.js).
# Usage: tools/atlases/install-sources.sh [CACHE_DIR]
set -eu

cache="${1:-${HOME}/.cache/zalvek-atlases}"
mkdir -p "$cache"

export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=900 update -q
apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends \
    python3-numpy python3-pil librsvg2-bin iso-codes

if [ ! -f "$cache/node_modules/flag-icons/package.json" ]; then
    (cd "$cache" && npm install --no-audit --no-fund --silent --no-save flag-icons@7.6.0)
fi
echo "sources installed in $cache"
