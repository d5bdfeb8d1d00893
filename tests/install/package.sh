#!/usr/bin/env bash
# Builds the Debian packages of the build with CPack (the program and its data) and checks
# them: lintian finds no error and no warning; as root (CI) it also installs them, runs the
# program from PATH, removes them and checks that nothing of them is left. A system that
# already has the program's package keeps it: the install part is left out there.
# Usage: package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/zalvek_*.deb)
data=$(ls "$work"/zalvek-data_*_all.deb)
for package in "$deb" "$data"; do
  echo "package: $(basename "$package"), $(stat -c %s "$package") bytes"
done

# Errors and warnings fail; the informational findings are printed for the record.
lintian --pedantic --display-info --allow-root "$deb" "$data" >"$work/lintian" || true
cat "$work/lintian"
if grep -q -e '^E:' -e '^W:' "$work/lintian"; then
  echo "lintian reports errors or warnings"
  exit 1
fi
for package in "$deb" "$data"; do
  dpkg-deb -f "$package" Section | grep -qx games
  dpkg-deb -f "$package" Maintainer | grep -v -q -e '@localhost' -e '^$'
done
dpkg-deb -f "$deb" Depends | grep -q 'zalvek-data (= '
# The program's package holds no world data, the data's package nothing but data and documents.
! dpkg-deb -c "$deb" | grep -q 'share/games/zalvek/.' || { echo "world data in the program's package"; exit 1; }
! dpkg-deb -c "$data" | grep -v -e ' \./usr/share/games/zalvek/' -e ' \./usr/share/doc/zalvek-data/' \
  -e ' \./usr/$' -e ' \./usr/share/$' -e ' \./usr/share/doc/$' -e ' \./usr/share/games/$' | grep -q . \
  || { dpkg-deb -c "$data"; echo "more than data in the data package"; exit 1; }

if [ "$(id -u)" != 0 ]; then
  echo "not root: the package was checked but not installed"
  exit 0
fi
if dpkg-query -W -f='${Status}' zalvek 2>/dev/null | grep -q "install ok installed"; then
  echo "zalvek is installed on this system already: the package was checked but not installed"
  exit 0
fi
remove() { dpkg --purge zalvek zalvek-data >>"$work/dpkg.log" 2>&1; }
dpkg -i "$data" "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; remove || true; exit 1; }
trap 'remove || true; rm -rf "$work"' EXIT
files=$(dpkg -L zalvek zalvek-data)
# A user's PATH on Debian (root's lacks the games folders).
user=(env PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games)
[ "$("${user[@]}" bash -c 'command -v zalvek')" = /usr/games/zalvek ] \
  || { echo "zalvek is not on PATH from /usr/games"; exit 1; }
cd "$work"
"${user[@]}" zalvek --help | grep -q 'Quessel: Kardenfall'
"${user[@]}" zalvek --version | grep -qx 'zalvek [0-9][0-9.]*\(+[0-9a-f]*\)\?' \
  || { echo "zalvek --version does not name the program and its version"; exit 1; }
"${user[@]}" SDL_VIDEODRIVER=dummy zalvek --smoke-test >"$work/smoke.out" 2>"$work/smoke.err" \
  || { cat "$work/smoke.err"; echo "installed smoke test failed"; exit 1; }
echo "smoke test from PATH: $(grep -c '^PASS SDL: ' "$work/smoke.out") checks passed"
desktop-file-validate /usr/share/applications/zalvek.desktop
appstreamcli validate --no-net /usr/share/metainfo/*zalvek*.metainfo.xml >/dev/null
man -l /usr/share/man/man6/zalvek.6.gz >/dev/null

remove || { cat "$work/dpkg.log"; exit 1; }
trap 'rm -rf "$work"' EXIT
left=()
while read -r path; do
  [ -e "$path" ] && [ ! -d "$path" ] && left+=("$path")
done <<<"$files"
# Folders of the package that outlive it are those other packages share, and they are empty
# of its files; its own folders are gone.
for folder in /usr/share/games/zalvek /usr/share/doc/zalvek /usr/share/doc/zalvek-data; do
  [ -e "$folder" ] && left+=("$folder")
done
[ ${#left[@]} -eq 0 ] || { printf 'left after removal: %s\n' "${left[@]}"; exit 1; }
echo "installed, ran from PATH and removed leaving nothing but shared folders"
