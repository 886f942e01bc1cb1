#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# Recorded battles in the real window: a battle typed with xdotool under
# escort --record replays through escort-headless to the same KIROKU.DAT and
# the same picture; escort --replay plays it in the window to the same
# pixels at the play-again question, hands over to the keyboard there, and
# shows the goodbye as the headless pause snapshot does; during a replay
# typed keys are ignored and Esc hands the game over at once. Last, escort
# --fullscreen asks for full screen as it starts.
#
# usage: record_replay_test.sh ESCORT ESCORT-HEADLESS
set -uo pipefail

escort=$(realpath "$1") headless=$(realpath "$2")

# shellcheck source=window_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_common.sh"
require_tools Xvfb xdotool import convert compare
begin_work "record and replay test"
mkdir -p "$work/snaps"

# Ends the game started last, at once.
kill_escort() {
  kill -KILL "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  game_pid=''
}

# Runs escort-headless in $work/DIR (made, with an empty KIROKU.DAT) on the
# script KEYS with snapshots in DIR/snaps and the further arguments given;
# wants status STATUS.
run_headless() {
  local dir="$work/$1" keys=$2 want=$3
  shift 3
  mkdir -p "$dir"
  : >"$dir/KIROKU.DAT"
  (cd "$dir" && "$headless" --keys "$keys" --snap-dir snaps "$@") >"$dir/out" 2>&1
  local status=$?
  [ "$status" -eq "$want" ] || fail "escort-headless on $keys ended with $status, not $want: $(cat "$dir/out")"
}

# Waits up to SECONDS until the recording FILE holds COUNT Returns.
wait_for_returns() {
  local file=$1 count=$2 seconds=$3 deadline=$((SECONDS + $3))
  while [ "$SECONDS" -le "$deadline" ]; do
    [ "$(grep -o '<RET>' "$file" 2>/dev/null | wc -l)" -ge "$count" ] && return 0
    sleep 0.1
  done
  fail "$file holds $(grep -o '<RET>' "$file" | wc -l) Returns after $seconds s, not $count"
}

# A script's keys in one line: no comments, line ends or clock settings.
keys_of() {
  grep -v '^#' "$1" | tr -d '\n\t' | sed 's/<clock:[^>]*>//g'
}

same_results() {
  cmp -s "$work/$1/KIROKU.DAT" "$work/$2/KIROKU.DAT" ||
    fail "KIROKU.DAT of $1 holds '$(cat -A "$work/$1/KIROKU.DAT")', of $2 '$(cat -A "$work/$2/KIROKU.DAT")'"
}

printf '<snap:title>' >"$work/title.txt"
run_headless title "$work/title.txt" 3
cp "$work/title/snaps/title.png" "$work/snaps/title.png"

start_xvfb

# --- A battle typed in the window, recorded -------------------------------
# The pause coefficient becomes 200 (a long pause, pause(2000), takes four
# seconds); the battle is seeded by the real clock; three turns, the second
# with right rudder, then quit. Eight Returns in all.
start_escort typed --record "$work/battle.txt"
expect_picture title
xdotool key Return Return
xdotool type 24200
xdotool key Return
xdotool type 0
xdotool key Return Return Right Return Return Down Down Down Down Return
wait_for_returns "$work/battle.txt" 8 60
grep -q '^<clock:[0-2][0-9]:[0-5][0-9]:[0-5][0-9]><RET>$' "$work/battle.txt" ||
  fail "the recording holds no clock reading before the battle: $(cat "$work/battle.txt")"

run_headless battle "$work/battle.txt" 3
cp "$work/battle/snaps/final.png" "$work/snaps/asked.png"
expect_picture asked
# Killed: the keys so far are in the file all the same.
cp "$work/battle.txt" "$work/battle-before-kill.txt"
kill_escort
cmp -s "$work/battle.txt" "$work/battle-before-kill.txt" || fail "the kill changed the recording"
same_results typed battle
[ -s "$work/typed/KIROKU.DAT" ] || fail "the typed battle stored no result"

# --- The recording replayed in the window -----------------------------------
# To the play-again question, where the script ends and the keyboard takes
# over: No, and the goodbye. Its first pause shows its first line.
printf 'N<RET>\n' | cat "$work/battle.txt" - >"$work/goodbye.txt"
run_headless goodbye "$work/goodbye.txt" 0 --snap-pauses
pauses=$(find "$work/goodbye/snaps" -name 'pause-*.png' | wc -l)
cp "$work/goodbye/snaps/pause-$((pauses - 2)).png" "$work/snaps/goodbye.png"

start_escort replayed --replay "$work/battle.txt"
expect_picture asked
xdotool type N
xdotool key Return
expect_picture goodbye 1280x800 '' 4
expect_clean_exit 15 "the goodbye began"
same_results replayed battle

# --- Typed keys ignored, then Esc ----------------------------------------------
# Seconds 06: a fan of torpedoes runs from turn 1 on, and each turn waits
# 0.6 s on its warning. The quit typed in turn 2 or so must not count (F12
# must); Esc in turn 4 or so hands over, and the quit typed then ends the
# battle.
{
  printf '<clock:00:00:06>\n<RET><RET>24200<RET>0<RET><RET>\n'
  for _ in $(seq 20); do printf '<RET>\n'; done
} >"$work/turns.txt"
start_escort interrupted --replay "$work/turns.txt" --record "$work/taken.txt"
wait_for_returns "$work/taken.txt" 7 30
# The window's own keys still work: F12 saves the picture.
xdotool key Down Down Down Down Return F12
wait_for_returns "$work/taken.txt" 9 30
ls "$work/interrupted"/escort-*.png >/dev/null 2>&1 || fail "F12 during the replay saved no picture"
xdotool key Escape
sleep 1.5
xdotool key Down Down Down Down Return
quit='<DOWN><DOWN><DOWN><DOWN><RET>'
for _ in $(seq 100); do
  [ "$(tail -n1 "$work/taken.txt")" = "$quit" ] && break
  sleep 0.1
done
taken=$(keys_of "$work/taken.txt")
script=$(keys_of "$work/turns.txt")
[ "${taken: -${#quit}}" = "$quit" ] || fail "the quit typed after Esc was not taken: $taken"
replayed=${taken%"$quit"}
[ "${script#"$replayed"}" != "$script" ] || [ -z "$replayed" ] ||
  fail "the keys taken are not the script's first ones, then the quit: $taken"
[ "${#replayed}" -lt "${#script}" ] || fail "Esc did not stop the replay: $taken"
[ "$(grep -o '<RET>' <<<"$replayed" | wc -l)" -ge 9 ] || fail "the replay stopped early: $taken"
grep -q '<clock:00:00:06>' "$work/taken.txt" || fail "the replay's clock was not the script's"

run_headless interrupted-h "$work/taken.txt" 3
cp "$work/interrupted-h/snaps/final.png" "$work/snaps/interrupted.png"
expect_picture interrupted
kill_escort
same_results interrupted interrupted-h

# --- Full screen from the start -------------------------------------------------
# Xvfb has no window manager to make the window full screen: the game asks
# for it as it starts, finds it did not come, says so in the title and goes
# on in the window at 2x.
mkdir -p "$work/full"
: >"$work/full/KIROKU.DAT"
(cd "$work/full" && SDL_AUDIODRIVER=dummy exec "$escort" --here --fullscreen) >"$work/escort.out" 2>"$work/escort.err" &
game_pid=$!
window=''
for _ in $(seq 100); do
  window=$(xdotool search --name '^escort: no full screen here' 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "with --fullscreen the game did not ask for full screen: $(xdotool search --name escort getwindowname %@ 2>&1)"
expect_picture title
kill_escort

echo "record and replay test passed"
exit 0
