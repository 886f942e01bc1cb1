#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# The Debian package as a user and a packager meet it: from a copy of the
# working tree, committed as it is, makes the upstream tarball with
# scripts/dist.sh and builds the source and binary packages with
# dpkg-buildpackage (the results land beside the copy, never in the
# repository), checks them with lintian, installs the package with apt-get,
# plays a battle with the installed escort-headless to a stored result, runs
# the package's autopkgtests against it, starts escort as a player would, as
# a user other than root from a terminal in /tmp under Xvfb, and saves a
# picture with F12; then purges it and checks that nothing it installed is
# left.
#
# Installing needs root, or sudo without a password; without either the test
# is skipped (status 77). So it is when escort is installed already or a file
# of the package is in place: the test would replace it and then remove it.
#
# DEB_BUILD_OPTIONS is passed on (nocheck leaves the package's own run of the
# unit and scenario tests out).
#
# usage: package_test.sh SOURCE-DIR
set -uo pipefail

source_dir=$(realpath "$1")

# shellcheck source=../window/window_common.sh
source "$source_dir/tests/window/window_common.sh"
# shellcheck source=package_build.sh
source "$source_dir/tests/install/package_build.sh"
require_tools git xz python3 dpkg-buildpackage dpkg-parsechangelog lintian appstreamcli desktop-file-validate \
  apt-get autopkgtest readelf setpriv Xvfb xdotool import convert compare

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null || ! sudo -n true 2>/dev/null; then
    echo "skipped: installing the package needs root or sudo without a password"
    exit 77
  fi
  as_root=(sudo -n)
fi
# Whether dpkg has escort installed, or any part of it (its configuration).
installed_now() {
  local state
  state=$(dpkg-query -W -f='${db:Status-Status}' escort 2>/dev/null)
  [ -n "$state" ] && [ "$state" != not-installed ]
}
if installed_now; then
  echo "skipped: escort is installed on this machine; the test would replace and remove it"
  exit 77
fi

test_name="package test"
work=$(mktemp -d)
xvfb_pid='' game_pid='' installed=0
finish() {
  local status=$?
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  # Never leaves the package behind, whatever failed.
  if [ "$installed" -eq 1 ] && installed_now; then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -o DPkg::Lock::Timeout=300 \
      escort >>"$work/purge.log" 2>&1 || echo "could not purge escort: see $work/purge.log"
  fi
  if [ "$status" -eq 0 ]; then
    rm -rf "$work"
  else
    echo "$test_name failed; logs kept in $work"
  fi
}
trap finish EXIT

# --- Build ------------------------------------------------------------------
# The working tree as it is.
tree="$work/src/escort"
copy_tree "$source_dir" "$tree" || fail "could not copy the working tree"

# The copy as one commit, so that the upstream tarball is made as a release
# is: git archive of a commit.
git -C "$tree" init -q && git -C "$tree" add -A &&
  git -C "$tree" -c user.name=package-test -c user.email=package-test@invalid commit -qm tree ||
  fail "could not commit the copy of the tree"
(cd "$tree" && bash scripts/dist.sh) >"$work/dist.log" 2>&1 || fail "dist.sh failed: $(cat "$work/dist.log")"

version=$(package_version "$tree")
arch=$(dpkg --print-architecture)
deb="$work/src/escort_${version}_$arch.deb"
dsc="$work/src/escort_$version.dsc"
changes="$work/src/escort_${version}_$arch.changes"
[ -s "$work/src/escort_${version%-*}.orig.tar.xz" ] || fail "dist.sh made no orig tarball: $(ls "$work/src")"
build_package "$tree" "$work/build.log" ||
  fail "dpkg-buildpackage failed: $(tail -n 40 "$work/build.log")"
for made in "$deb" "$dsc" "$changes"; do
  [ -s "$made" ] || fail "dpkg-buildpackage did not make $made: $(ls "$work/src")"
done

# The source and the binary package (the .changes holds both): no error and
# no warning but the one a first package outside Debian has (its changelog
# closes no request-for-packaging bug). What is left is printed.
TMPDIR=$work lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs \
  --info --display-info "$changes" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
echo "lintian on $(basename "$changes"):"
grep -v '^N:' "$work/lintian.log" | sed 's/^/  /'

# The X server is asked for the window's real size: the game links libX11.
dpkg-deb -f "$deb" Depends | grep -q 'libx11-6' ||
  fail "the package does not depend on libx11-6: $(dpkg-deb -f "$deb" Depends)"

# --- Install ----------------------------------------------------------------
# A file of the package already in place would be taken over and then removed.
while IFS= read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then
    echo "skipped: $path is there already; the test would replace and remove it"
    exit 77
  fi
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|; /[^/]$/p')

chmod 755 "$work" "$work/src"  # so that apt's own user can read the package
installed=1
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=300 \
  "$deb" >"$work/install.log" 2>&1 || fail "apt-get install failed: $(tail -n 20 "$work/install.log")"
dpkg-query -L escort >"$work/files.txt" || fail "dpkg knows no files of escort"

for program in escort escort-headless; do
  [ -x "/usr/games/$program" ] || fail "/usr/games/$program is not installed as a program"
done
for page in escort escort-headless; do
  [ -e "/usr/share/man/man6/$page.6.gz" ] || fail "no manual page $page(6)"
done
readelf -d /usr/games/escort | grep -q 'NEEDED.*\[libX11\.so\.6\]' ||
  fail "the installed escort does not link libX11: $(readelf -d /usr/games/escort | grep NEEDED)"
grep -qx '/usr/share/doc/escort/playing.md\(\.gz\)\?' "$work/files.txt" || fail "the player's guide is not shipped"
# The README is the developers' (building, tests, hosting the page).
grep -q '^/usr/share/doc/escort/README' "$work/files.txt" && fail "the developers' README is shipped"
grep -qx '/usr/share/doc/escort/copyright' "$work/files.txt" || fail "no copyright file"
icons=()
for size in 16 22 24 32 48 64 128 256; do
  icons+=("/usr/share/icons/hicolor/${size}x$size/apps/escort.png")
  grep -qxF "${icons[-1]}" "$work/files.txt" || fail "no ${size}x$size icon"
done
ground=$(python3 "$source_dir/tests/install/icon_ground.py" "${icons[@]}") || fail "$ground"
desktop=/usr/share/applications/escort.desktop
desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 ||
  fail "desktop-file-validate: $(cat "$work/desktop.log")"
metainfo=$(grep '^/usr/share/metainfo/.*\.metainfo\.xml$' "$work/files.txt")
[ -n "$metainfo" ] || fail "the package has no AppStream metainfo"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/appstream.log")"
grep -qF "<release version=\"${version%-*}\"" "$metainfo" ||
  fail "the metainfo has no release ${version%-*}"

# --- A battle with the installed runner ---------------------------------------
# Title, briefing, "1", the announcement, the quit row of the command menu,
# and no more games: one result line.
mkdir -p "$work/play"
: >"$work/play/KIROKU.DAT"
printf '%s\n' '<RET><RET>1<RET><DOWN><DOWN><DOWN><DOWN><RET>N<RET>' >"$work/quit.keys"
(cd "$work/play" && /usr/games/escort-headless --keys "$work/quit.keys") >"$work/play.out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "escort-headless ended with $status: $(cat "$work/play.out")"
[ "$(od -An -c "$work/play/KIROKU.DAT" | tr -d ' \n')" = '1,100,10,0,0\r\n' ] ||
  fail "KIROKU.DAT after a quit battle holds: $(od -An -c "$work/play/KIROKU.DAT")"

# --- The package's autopkgtests, against the installed package --------------
autopkgtest --no-built-binaries "$deb" "$tree" -- null >"$work/autopkgtest.log" 2>&1 ||
  fail "autopkgtest: $(tail -n 30 "$work/autopkgtest.log")"
echo "autopkgtest:"
sed -n '/@@@@@@* summary/,/^autopkgtest /{/^autopkgtest /!p}' "$work/autopkgtest.log" | sed 's/^/  /'

# --- escort as a player starts it, under Xvfb ---------------------------------
# The menu entry starts the installed game; a player types `escort` in a
# terminal in any directory, here /tmp, as a user other than root.
grep -qxF 'Exec="/usr/games/escort"' "$desktop" ||
  fail "the menu entry does not start /usr/games/escort: $(grep '^Exec=' "$desktop")"
mkdir -p "$work/snaps" "$work/title"
(cd "$work/title" && printf '<snap:title>' | /usr/games/escort-headless --snap-dir "$work/snaps") \
  >/dev/null 2>&1
[ -s "$work/snaps/title.png" ] || fail "escort-headless wrote no title.png"

# /tmp may hold a KIROKU.DAT of someone else's: it must stay as it is.
tmp_kiroku_before=$(stat -c '%i %s %Y' /tmp/KIROKU.DAT 2>/dev/null)
player_home="$work/player"
mkdir -p "$player_home/Pictures"
as_player=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$player_home"
  as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
start_xvfb
(cd /tmp && exec "${as_player[@]}" env -i HOME="$player_home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin:/usr/games \
  SDL_AUDIODRIVER=dummy escort) >"$work/escort.out" 2>"$work/escort.err" &
game_pid=$!
find_window
expect_picture title
[ -n "${ESCORT_PACKAGE_SHOTS:-}" ] && import -window "$window" "$ESCORT_PACKAGE_SHOTS/escort-from-tmp.png"
# The results go to the player's own folder, and nothing to /tmp.
kiroku="$player_home/.local/share/escort/KIROKU.DAT"
[ -f "$kiroku" ] && [ ! -s "$kiroku" ] || fail "escort made no empty $kiroku"
[ "$(stat -c %U "$kiroku")" = "$(stat -c %U "$player_home")" ] || fail "$kiroku is not the player's"
[ "$(stat -c '%i %s %Y' /tmp/KIROKU.DAT 2>/dev/null)" = "$tmp_kiroku_before" ] ||
  fail "escort made or changed /tmp/KIROKU.DAT"
# F12: the picture in the player's pictures folder, its whole path in the title.
xdotool key --window "$window" F12
for _ in $(seq 100); do
  picture=$(ls "$player_home/Pictures"/escort-*.png 2>/dev/null | head -n1)
  [ -n "$picture" ] && break
  sleep 0.1
done
[ -n "$picture" ] || fail "F12 saved no picture in $player_home/Pictures"
xdotool search --name "saved $picture\$" >/dev/null ||
  fail "the title does not name $picture: $(xdotool getwindowname "$window")"
echo "escort as $(stat -c %U "$kiroku") in /tmp: $kiroku made; F12: $(xdotool getwindowname "$window")"
kill "$game_pid"
wait "$game_pid" 2>/dev/null
game_pid=''
[ -s "$work/escort.err" ] && fail "escort wrote on standard error: $(cat "$work/escort.err")"

# --- Purge ------------------------------------------------------------------
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -o DPkg::Lock::Timeout=300 \
  escort >"$work/purge.log" 2>&1 || fail "apt-get purge failed: $(tail -n 20 "$work/purge.log")"
installed_now &&
  fail "escort is still known to dpkg after the purge: $(dpkg-query -W -f='${Status}' escort)"
installed=0
# Every file and link is gone; a directory may stay only for another package.
while IFS= read -r path; do
  [ "$path" = /. ] && continue
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    dpkg-query -S "$path" >/dev/null 2>&1 || fail "the purge left the directory $path"
  elif [ -e "$path" ] || [ -L "$path" ]; then
    fail "the purge left $path"
  fi
done <"$work/files.txt"

echo "package test passed: $(basename "$dsc") and $(basename "$deb") built, installed, played, tested and purged"
exit 0
