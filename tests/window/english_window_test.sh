#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# English in the real window: escort started with LANG=en_US.UTF-8 and no
# --lang shows the English screens, pixel for pixel the headless runner's
# --lang en snapshots; and --lang ja wins over that locale.
#
# usage: english_window_test.sh ESCORT ESCORT-HEADLESS CLOSE-WINDOW
set -uo pipefail

escort=$(realpath "$1") headless=$(realpath "$2") close_window=$(realpath "$3")

# shellcheck source=window_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_common.sh"
require_tools Xvfb xdotool import convert compare
begin_work "English window test"

# --- The headless pictures in both languages ---------------------------------
for lang in en ja; do
  mkdir -p "$work/headless-$lang" "$work/snaps-$lang"
  : >"$work/headless-$lang/KIROKU.DAT"
  printf '<snap:title><RET>\n<snap:page1><RET>\n<snap:page2>2<snap:settings>\n' >"$work/keys.txt"
  (cd "$work/headless-$lang" &&
    "$headless" --lang "$lang" --keys "$work/keys.txt" --snap-dir "$work/snaps-$lang") \
    >"$work/headless-$lang.out" 2>&1
  [ $? -eq 3 ] || fail "escort-headless --lang $lang failed: $(cat "$work/headless-$lang.out")"
done
cmp -s "$work/snaps-en/page1.png" "$work/snaps-ja/page1.png" &&
  fail "the English and Japanese briefings are the same picture"

# Runs escort in $work/game with an English locale and these arguments.
start_game() {
  mkdir -p "$work/game"
  : >"$work/game/KIROKU.DAT"
  (cd "$work/game" &&
    exec env LANGUAGE= LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8 SDL_AUDIODRIVER=dummy "$escort" --here "$@") \
    >"$work/escort.out" 2>"$work/escort.err" &
  game_pid=$!
  find_window
  xdotool windowfocus "$window"
}

stop_game() {
  "$close_window" "$window"
  wait "$game_pid"
  local status=$?
  game_pid=''
  [ "$status" -eq 0 ] || fail "escort ended with $status after its window was closed"
  [ -s "$work/escort.err" ] && fail "escort wrote on standard error: $(cat "$work/escort.err")"
  for _ in $(seq 50); do
    [ -z "$(xdotool search --name '^Escort$' 2>/dev/null)" ] && return 0
    sleep 0.1
  done
}

start_xvfb

# The locale decides without --lang.
ln -sfn "snaps-en" "$work/snaps"
start_game
expect_picture title
xdotool key Return
expect_picture page1
xdotool key Return
expect_picture page2
xdotool type 2
expect_picture settings
stop_game

# --lang ja wins over the English locale.
ln -sfn "snaps-ja" "$work/snaps"
start_game --lang ja
expect_picture title
xdotool key Return
expect_picture page1
stop_game

echo "English window test passed"
exit 0
