#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# The window takes up a game left unfinished: without --here the run in
# progress is kept in $XDG_STATE_HOME/escort/run, so that a game killed with
# SIGKILL, and one whose X server was killed, comes back at its next start
# to the very picture it left (escort-headless's picture of the same keys).
# Played on to its end, the battle stores what the runner stores for the
# whole run, and nothing is kept any more. --here keeps nothing.
#
# usage: resume_window_test.sh ESCORT ESCORT-HEADLESS
set -uo pipefail

escort=$(realpath "$1") headless=$(realpath "$2")

# shellcheck source=window_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_common.sh"
require_tools Xvfb xdotool import convert compare
begin_work "resume test"
mkdir -p "$work/snaps" "$work/home"
kept="$work/state/escort/run/keys"

# Starts escort in the player's folders of $work with the arguments given.
start_kept() {
  (cd "$work/home" && HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" \
    XDG_PICTURES_DIR="$work/home" SDL_AUDIODRIVER=dummy exec "$escort" "$@") \
    >"$work/escort.out" 2>"$work/escort.err" &
  game_pid=$!
  find_window
  xdotool windowfocus "$window"
}

# Waits up to 30 s until the kept run holds COUNT Returns.
wait_for_kept() {
  local count=$1
  for _ in $(seq 300); do
    [ "$(grep -o '<RET>' "$kept" 2>/dev/null | wc -l)" -ge "$count" ] && return 0
    sleep 0.1
  done
  fail "the kept run holds $(grep -o '<RET>' "$kept" 2>/dev/null | wc -l) Returns, not $count"
}

# The runner's last picture of the keys kept so far, as the snapshot NAME.
headless_picture_of_kept() {
  local name=$1 dir="$work/h-$1"
  mkdir -p "$dir"
  cp "$kept" "$work/$name.keys"
  : >"$dir/KIROKU.DAT"
  (cd "$dir" && "$headless" --keys "$work/$name.keys" --snap-dir snaps) >"$dir/out" 2>&1
  [ $? -eq 3 ] || fail "escort-headless on the kept keys: $(cat "$dir/out")"
  cp "$dir/snaps/final.png" "$work/snaps/$name.png"
}

printf '<snap:title>' >"$work/title.keys"
mkdir -p "$work/title"
: >"$work/title/KIROKU.DAT"
(cd "$work/title" && "$headless" --keys "$work/title.keys" --snap-dir snaps) >/dev/null 2>&1
cp "$work/title/snaps/title.png" "$work/snaps/title.png" || fail "no title picture from escort-headless"

start_xvfb

# --- Killed with SIGKILL in a battle ------------------------------------------
# No pauses (settings item 4 set to 0), the battle seeded by the real clock,
# two turns, the second with right rudder: seven Returns.
start_kept
expect_picture title
xdotool key Return Return
xdotool type 240
xdotool key Return
xdotool type 0
xdotool key Return Return Right Return Return
wait_for_kept 7
headless_picture_of_kept killed
expect_picture killed
kill -KILL "$game_pid"
wait "$game_pid" 2>/dev/null
game_pid=''

start_kept
expect_picture killed
[ -s "$work/escort.err" ] && fail "the resume wrote on standard error: $(cat "$work/escort.err")"

# --- The X server killed under it -----------------------------------------------
# One more turn, then the display goes: the game ends with the lost display's
# status, and the next start on a new server comes back to that turn.
xdotool key Return
wait_for_kept 8
headless_picture_of_kept display
expect_picture display
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=''
wait_for_end 15 "its X server was killed"
[ "$status" -eq 6 ] || fail "escort ended with $status, not 6, when its display went: $(cat "$work/escort.err")"
cmp -s "$kept" "$work/display.keys" || fail "the lost display changed the kept run"

# A new server: its display number is read anew.
rm -f "$work/display"
start_xvfb
start_kept --record "$work/whole.keys"
expect_picture display

# --- Played on to the end ------------------------------------------------------------
# Quit the battle, No to playing again: the run ends, nothing is kept, and
# the results are what the runner stores for all the keys.
xdotool key Down Down Down Down Return
for _ in $(seq 100); do
  grep -q '<DOWN><DOWN><DOWN><DOWN><RET>' "$work/whole.keys" && break
  sleep 0.1
done
sleep 1
xdotool type N
xdotool key Return
expect_clean_exit 30 "No to playing again"
[ -e "$work/state/escort/run" ] && fail "a run that ended is still kept: $(ls -l "$work/state/escort/run")"
mkdir -p "$work/whole"
: >"$work/whole/KIROKU.DAT"
(cd "$work/whole" && "$headless" --keys "$work/whole.keys") >"$work/whole/out" 2>&1
cmp -s "$work/whole/KIROKU.DAT" "$work/data/escort/KIROKU.DAT" ||
  fail "the resumed game stored '$(cat -A "$work/data/escort/KIROKU.DAT")', the runner '$(cat -A "$work/whole/KIROKU.DAT")'"
[ -s "$work/whole/KIROKU.DAT" ] || fail "the resumed battle stored nothing"
[ "$(head -n -2 "$work/whole.keys")" = "$(cat "$work/display.keys")" ] ||
  fail "the whole run is not the kept keys, then the quit and No: $(cat "$work/whole.keys")"

# --- --here keeps nothing ---------------------------------------------------------------
rm -rf "$work/state"
start_escort here-game
expect_picture title
kill -KILL "$game_pid"
wait "$game_pid" 2>/dev/null
game_pid=''
[ -e "$work/state" ] && fail "--here kept a run"

echo "resume test passed"
exit 0
