#!/usr/bin/env bash
# Installs the build into a temporary prefix in the games layout, starts the installed program
# from elsewhere with --screenshot and checks that it found its data in the share folder and
# saved the start view; validates the menu entry, the metainfo, the icons and the manual page,
# whose options are those of --help.
# Usage: install-and-run.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for path in games/zalvek share/games/zalvek/world.json share/games/zalvek/flags.bmp \
            share/applications/zalvek.desktop share/icons/hicolor/64x64/apps/zalvek.png \
            share/icons/hicolor/scalable/apps/zalvek.svg share/man/man6/zalvek.6.gz \
            share/doc/zalvek/copyright share/doc/zalvek/changelog.gz share/doc/zalvek-data/SOURCES.md; do
  [ -e "$prefix/$path" ] || { echo "missing after install: $path"; exit 1; }
done
# Nothing but the program in the games folder, no data beside it, no notices among the data.
[ "$(ls "$prefix/games")" = zalvek ] || { ls "$prefix/games"; echo "more than the program in games/"; exit 1; }
[ -z "$(ls "$prefix/share/games/zalvek" | grep -v -e '\.json$' -e '\.bmp$')" ] \
  || { ls "$prefix/share/games/zalvek"; echo "other files among the data"; exit 1; }
grep -q '^Categories=Game;StrategyGame;$' "$prefix/share/applications/zalvek.desktop"
desktop-file-validate "$prefix/share/applications/zalvek.desktop"
appstreamcli validate --no-net --pedantic "$prefix"/share/metainfo/*.metainfo.xml >/dev/null \
  || { appstreamcli validate --no-net --pedantic "$prefix"/share/metainfo/*.metainfo.xml; exit 1; }

# The PNG icons are deflated, not stored: each is a small share of its raw RGBA pixels.
for size in 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/zalvek.png
  bytes=$(stat -c %s "$icon")
  [ "$bytes" -lt $((size * size)) ] || { echo "icon $size: $bytes bytes, not compressed"; exit 1; }
  [ "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] \
    || { echo "icon $size: another size in its header"; exit 1; }
done
grep -q '<polygon' "$prefix/share/icons/hicolor/scalable/apps/zalvek.svg"

# The manual page renders without warnings and lists exactly the options of --help (and
# --help itself).
page=$(MANWIDTH=100 man --warnings -l "$prefix/share/man/man6/zalvek.6.gz" 2>"$prefix/man-warnings")
[ ! -s "$prefix/man-warnings" ] || { cat "$prefix/man-warnings"; echo "manual page warnings"; exit 1; }
grep -q '^OPTIONEN' <<<"$page" || { echo "manual page has no OPTIONEN section"; exit 1; }
help_options=$( (echo --help; "$prefix/games/zalvek" --help | grep -o -e '--[a-z-]*[a-z]') | sort -u)
man_options=$(zcat "$prefix/share/man/man6/zalvek.6.gz" | sed -n '/^\.SH OPTIONEN/,/^\.SH /p' \
  | grep -e '^\.B' | grep -o -e '\\-\\-[a-z\\-]*[a-z]' | sed 's/\\//g' | sort -u)
[ "$help_options" = "$man_options" ] \
  || { diff <(echo "$help_options") <(echo "$man_options"); echo "--help and the manual page differ"; exit 1; }
# Docks tie the window, whose class the program sets to "zalvek", to this entry.
grep -q '^StartupWMClass=zalvek$' "$prefix/share/applications/zalvek.desktop"

cd "$prefix"
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} "$prefix/games/zalvek" --screenshot "$prefix/start.bmp" 2>"$prefix/log" \
  || { cat "$prefix/log"; echo "installed program failed"; exit 1; }
grep -q 'INFO: Start abgeschlossen' "$prefix/log" || { cat "$prefix/log"; exit 1; }
# A BMP of the 1280 x 850 window: "BM", then the width at byte 18.
[ "$(head -c 2 "$prefix/start.bmp")" = BM ] || { echo "no BMP written"; exit 1; }
width=$(od -An -tu4 -j18 -N4 "$prefix/start.bmp" | tr -d ' ')
[ "$width" = 1280 ] || { echo "screenshot width $width"; exit 1; }
echo "installed program started from its share folder's data and saved its start view"
