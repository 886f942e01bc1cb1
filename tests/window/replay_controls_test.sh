#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# The controls of escort --replay in the real window: F goes round the
# speeds, and at a quarter of the pauses the turns go by faster than with
# whole ones; Space pauses, and then neither the picture nor the
# keys taken change; . lets exactly one key go, after which the window
# shows escort-headless's picture of the keys taken so far; Esc while
# paused still hands the game to the keyboard.
#
# usage: replay_controls_test.sh ESCORT ESCORT-HEADLESS
set -uo pipefail

escort=$(realpath "$1") headless=$(realpath "$2")

# shellcheck source=window_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_common.sh"
require_tools Xvfb xdotool import convert compare
begin_work "replay controls test"
mkdir -p "$work/snaps"
taken="$work/taken.txt"

# The keys of a script, one character each: no comments, line ends or
# clock settings, a token as x.
key_count() {
  grep -v '^#' "$1" | tr -d '\n\t' | sed 's/<clock:[^>]*>//g; s/<[A-Z]*>/x/g' | tr -d '\n' | wc -c
}

returns() { grep -o '<RET>' "$taken" 2>/dev/null | wc -l; }

# Waits up to 30 s until the recording holds COUNT Returns; sets $at to the
# time then, in milliseconds.
wait_for_returns() {
  local count=$1
  for _ in $(seq 600); do
    if [ "$(returns)" -ge "$count" ]; then
      at=$(($(date +%s%N) / 1000000))
      return 0
    fi
    sleep 0.05
  done
  fail "the recording holds $(returns) Returns after 30 s, not $count"
}

# The window as it is now, as the picture NAME.
grab() {
  import -window "$window" "$work/$1.png" 2>/dev/null || fail "the window could not be captured"
}

# Seconds 06: a fan of torpedoes runs from turn 1 on, and each turn waits
# most of a second on its pauses (the pause coefficient is 200).
{
  printf '<clock:00:00:06>\n<RET><RET>24200<RET>0<RET><RET>\n'
  for _ in $(seq 20); do printf '<RET>\n'; done
} >"$work/turns.txt"

start_xvfb
start_escort replayed --replay "$work/turns.txt" --record "$taken"

# --- Faster: no pauses, whole ones, a quarter -----------------------------------
# Through the briefing and settings at a quarter; paused in the first
# turns and round past no pauses to whole ones, for two turns; then a
# quarter of them for two. The turns are counted from the first Return
# after the change; those from the 7th to the 20th all pause alike.
wait_for_returns 1
xdotool key f
wait_for_returns 7
xdotool key space
sleep 0.3
xdotool key f f space
sleep 0.2
n=$(returns)
wait_for_returns $((n + 1))
start=$at
wait_for_returns $((n + 3))
whole=$((at - start))
xdotool key f
sleep 0.2
n=$(returns)
wait_for_returns $((n + 1))
start=$at
wait_for_returns $((n + 3))
quarter=$((at - start))
[ $((quarter * 2)) -lt "$whole" ] ||
  fail "after F two turns took $quarter ms, before it $whole ms"

# --- Paused: nothing changes ---------------------------------------------------
xdotool key space
sleep 0.3
cp "$taken" "$work/paused.txt"
grab paused-1
title=$(xdotool getwindowname "$window")
[[ $title == "escort: the replay is paused"* ]] || fail "the title of the paused replay is '$title'"
sleep 1
grab paused-2
cmp -s "$taken" "$work/paused.txt" ||
  fail "keys were taken while paused: $(key_count "$work/paused.txt") then $(key_count "$taken")"
diff=$(compare -metric AE "$work/paused-1.png" "$work/paused-2.png" null: 2>&1)
[ "$diff" = 0 ] || fail "the picture changed while paused: $diff pixels"

# --- One key ------------------------------------------------------------------
paused_keys=$(key_count "$work/paused.txt")
xdotool key period
for _ in $(seq 100); do
  [ "$(key_count "$taken")" -gt "$paused_keys" ] && break
  sleep 0.05
done
[ "$(key_count "$taken")" -eq $((paused_keys + 1)) ] ||
  fail "a step took $(($(key_count "$taken") - paused_keys)) keys, not one"
cp "$taken" "$work/stepped.txt"
mkdir -p "$work/headless"
: >"$work/headless/KIROKU.DAT"
(cd "$work/headless" && "$headless" --keys "$work/stepped.txt" --snap-dir snaps) >"$work/headless/out" 2>&1
[ $? -eq 3 ] || fail "escort-headless on the keys taken: $(cat "$work/headless/out")"
cp "$work/headless/snaps/final.png" "$work/snaps/stepped.png"
expect_picture stepped 1280x800 '' 10
sleep 0.5
cmp -s "$taken" "$work/stepped.txt" || fail "after a step the replay went on: $(key_count "$taken") keys"

# --- Esc while paused -------------------------------------------------------------
xdotool key Escape
sleep 0.5
xdotool key Down Down Down Down Return
quit='<DOWN><DOWN><DOWN><DOWN><RET>'
for _ in $(seq 100); do
  [ "$(tail -n1 "$taken")" = "$quit" ] && break
  sleep 0.1
done
[ "$(tail -n1 "$taken")" = "$quit" ] || fail "the quit typed after Esc was not taken: $(tail -n2 "$taken")"
[ -s "$work/escort.err" ] && fail "escort wrote on standard error: $(cat "$work/escort.err")"

echo "replay controls test passed (two turns: $whole ms, then $quarter ms after F)"
exit 0
