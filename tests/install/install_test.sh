#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix whose name holds a blank, a quote
# and a dollar sign, and checks what arrived: the programs, the desktop
# entry, the icons, the AppStream metainfo and the manual pages; then runs
# the installed game the way a desktop menu does.
#
# usage: install_test.sh BUILD-DIR
set -uo pipefail

build=$(realpath "$1")
work=$(mktemp -d)
finish() {
  local status=$?
  if [ "$status" -eq 0 ]; then
    rm -rf "$work"
  else
    echo "install test failed; the prefix is kept in $work"
  fi
}
trap finish EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

prefix="$work/pre fix'\$x"
# Every file is in the default component; naming it keeps the build's own
# install_manifest.txt, which the README's uninstall step reads, untouched.
manifest_before=$(cksum <"$build/install_manifest.txt" 2>/dev/null)
cmake --install "$build" --prefix "$prefix" --component Unspecified >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"
[ "$(cksum <"$build/install_manifest.txt" 2>/dev/null)" = "$manifest_before" ] ||
  fail "the test install changed build/install_manifest.txt"
manifest="$build/install_manifest_Unspecified.txt"

for program in escort escort-headless; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed as a program"
done
# The pages and the AppStream release carry the project's version.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
for page in escort escort-headless; do
  [ -s "$prefix/share/man/man6/$page.6" ] || fail "no man6/$page.6"
  grep -q "^\.TH .* \"escort $version\" " "$prefix/share/man/man6/$page.6" ||
    fail "man6/$page.6 does not name version $version: $(grep '^\.TH' "$prefix/share/man/man6/$page.6")"
done
metainfo="$prefix/share/metainfo/org.example.escort.metainfo.xml"
[ -s "$metainfo" ] || fail "no AppStream metainfo"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream.log")"
else
  echo "appstreamcli is not installed; the metainfo is not validated"
fi

# Each icon a PNG of its own size (the width and height of its IHDR chunk).
icons=()
for size in 16 22 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/escort.png"
  [ -s "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "the ${size}x${size} icon is not a PNG"
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  [ "$w $h" = "$size $size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
  icons+=("$icon")
done
# The ship on a transparent ground, so that it sits in any icon theme.
if command -v python3 >/dev/null; then
  ground=$(python3 "$(dirname "${BASH_SOURCE[0]}")/icon_ground.py" "${icons[@]}") || fail "$ground"
else
  echo "python3 is not installed; the icons' transparency is not checked"
fi

# Every installed file is in the manifest, so the uninstall step removes it.
while IFS= read -r -d '' file; do
  grep -qxF "$file" "$manifest" || fail "$file is not in the install manifest"
done < <(find "$prefix" -type f -print0)

desktop="$prefix/share/applications/escort.desktop"
[ -s "$desktop" ] || fail "no desktop entry"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" >"$work/validate.log" 2>&1 ||
    fail "desktop-file-validate: $(cat "$work/validate.log")"
else
  echo "desktop-file-validate is not installed; the entry is checked by hand only"
fi
grep -qx 'Categories=Game;StrategyGame;' "$desktop" || fail "the entry's categories are wrong"
grep -q '^Name\[ja\]=.' "$desktop" || fail "the entry has no Japanese name"
grep -qx 'Icon=escort' "$desktop" || fail "the entry does not name the icon"
# The game's full path, quoted as a desktop entry quotes: \ " ` $ escaped
# inside double quotes, then every backslash doubled again.
want_exec="Exec=\"${work//\\/\\\\\\\\}/pre fix'\\\\\$x/bin/escort\""
grep -qxF "$want_exec" "$desktop" || fail "expected $want_exec, the entry has $(grep '^Exec=' "$desktop")"
# Two actions: play in English, play in Japanese.
grep -qx 'Actions=english;japanese;' "$desktop" || fail "the entry has no English and Japanese actions"
for lang in en ja; do
  grep -qxF "$want_exec --lang $lang" "$desktop" || fail "no action runs the game with --lang $lang"
done

# The installed game as a desktop menu starts it: in another directory, with
# a bare environment. Without a display it stops at the window and has made
# nothing; with one (SDL's dummy video, ended by SIGTERM after a second) it
# makes the player's folder with an empty KIROKU.DAT and keeps one that is
# there.
mkdir -p "$work/home" "$work/elsewhere"
start() {
  local video=$1
  shift
  (cd "$work/elsewhere" && env -i HOME="$work/home" SDL_VIDEODRIVER="$video" SDL_AUDIODRIVER=dummy "$@" \
    timeout -s TERM 1 "$prefix/bin/escort" >"$work/start.out" 2>&1)
}
data="$work/data home"
start x11 XDG_DATA_HOME="$data"
status=$?
[ "$status" -eq 1 ] || fail "escort without a display ended with $status: $(cat "$work/start.out")"
grep -q 'cannot open a window' "$work/start.out" || fail "escort said: $(cat "$work/start.out")"
[ -e "$data" ] && fail "escort without a display made $data"
start dummy XDG_DATA_HOME="$data"
[ -f "$data/escort/KIROKU.DAT" ] && [ ! -s "$data/escort/KIROKU.DAT" ] ||
  fail "escort did not make an empty $data/escort/KIROKU.DAT: $(cat "$work/start.out")"
printf '37,64,7,100,40\r\n' >"$data/escort/KIROKU.DAT"
start dummy XDG_DATA_HOME="$data"
[ "$(od -An -c "$data/escort/KIROKU.DAT" | tr -d ' \n')" = '37,64,7,100,40\r\n' ] ||
  fail "escort changed an existing KIROKU.DAT"
start dummy
[ -f "$work/home/.local/share/escort/KIROKU.DAT" ] ||
  fail "escort did not keep its results in HOME/.local/share/escort"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "escort left files where it was started: $(ls -A "$work/elsewhere")"

echo "install test passed"
exit 0
