#!/bin/bash
# The Debian package as a user meets it: builds it with dpkg-buildpackage from
# a copy of the working tree (the results land beside the tree, so never in
# the repository), checks it with lintian, installs it with apt-get, plays a
# battle with the installed escort-headless to a stored result, starts the
# game the way its menu entry does under Xvfb up to the title, purges it, and
# checks that nothing it installed is left.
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
require_tools git dpkg-buildpackage dpkg-parsechangelog lintian appstreamcli desktop-file-validate \
  apt-get Xvfb xdotool import convert compare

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
# The working tree as it is, tracked and new files alike, without the builds.
tree="$work/src/escort"
mkdir -p "$tree"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do
    [ -e "$file" ] || [ -L "$file" ] && printf '%s\0' "$file"
  done | tar --null -T - -cf -) | tar -xf - -C "$tree" || fail "could not copy the working tree"

version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
deb="$work/src/escort_${version}_$(dpkg --print-architecture).deb"
(cd "$tree" && dpkg-buildpackage -us -uc -b -j"$(nproc)") >"$work/build.log" 2>&1 ||
  fail "dpkg-buildpackage failed: $(tail -n 40 "$work/build.log")"
[ -s "$deb" ] || fail "dpkg-buildpackage did not make $deb: $(ls "$work/src")"

# No error and no warning but the one a first package outside Debian has
# (its changelog closes no request-for-packaging bug).
TMPDIR=$work lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs "$deb" \
  >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"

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

for program in escort escort-headless escort-launch; do
  [ -x "/usr/games/$program" ] || fail "/usr/games/$program is not installed as a program"
done
for page in escort escort-headless escort-launch; do
  [ -e "/usr/share/man/man6/$page.6.gz" ] || fail "no manual page $page(6)"
done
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

# --- The game from its menu entry, under Xvfb -----------------------------------
grep -qxF 'Exec="/usr/games/escort-launch"' "$desktop" ||
  fail "the menu entry does not start /usr/games/escort-launch: $(grep '^Exec=' "$desktop")"
grep -qxF "escort='/usr/games/escort'" /usr/games/escort-launch ||
  fail "escort-launch does not start /usr/games/escort: $(grep '^escort=' /usr/games/escort-launch)"
mkdir -p "$work/snaps" "$work/home" "$work/title"
(cd "$work/title" && printf '<snap:title>' | /usr/games/escort-headless --snap-dir "$work/snaps") \
  >/dev/null 2>&1
[ -s "$work/snaps/title.png" ] || fail "escort-headless wrote no title.png"

start_xvfb
env -i HOME="$work/home" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy /usr/games/escort-launch \
  >"$work/escort.out" 2>"$work/escort.err" &
game_pid=$!
find_window
expect_picture title
# The results go to the player's own folder.
[ -f "$work/home/.local/share/escort/KIROKU.DAT" ] ||
  fail "the menu entry's game keeps no KIROKU.DAT in ~/.local/share/escort"
kill "$game_pid"
wait "$game_pid" 2>/dev/null
game_pid=''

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

echo "package test passed: $(basename "$deb") built, installed, played and purged"
exit 0
