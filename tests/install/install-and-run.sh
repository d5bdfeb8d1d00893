#!/usr/bin/env bash
# Installs the build into a temporary prefix, starts the installed launcher from elsewhere with
# --screenshot and checks that the program found its data and saved the start view.
# Usage: install-and-run.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for path in bin/zalvek lib/zalvek/zalvek.bin lib/zalvek/data/world.json share/applications/zalvek.desktop \
            share/icons/hicolor/64x64/apps/zalvek.png; do
  [ -e "$prefix/$path" ] || { echo "missing after install: $path"; exit 1; }
done
grep -q '^Categories=Game;StrategyGame;$' "$prefix/share/applications/zalvek.desktop"

cd "$prefix"
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} "$prefix/bin/zalvek" --screenshot "$prefix/start.bmp" 2>"$prefix/log" \
  || { cat "$prefix/log"; echo "installed program failed"; exit 1; }
grep -q 'INFO: Start abgeschlossen' "$prefix/log" || { cat "$prefix/log"; exit 1; }
# A BMP of the 1280 x 850 window: "BM", then the width at byte 18.
[ "$(head -c 2 "$prefix/start.bmp")" = BM ] || { echo "no BMP written"; exit 1; }
width=$(od -An -tu4 -j18 -N4 "$prefix/start.bmp" | tr -d ' ')
[ "$width" = 1280 ] || { echo "screenshot width $width"; exit 1; }
echo "installed program started and saved its start view"
