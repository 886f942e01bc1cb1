#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# F12 in the real window: runs escort in a virtual X server and checks that
# F12 saves the picture as a new PNG in the current directory, equal pixel
# for pixel to the headless snapshot of the same screen; that a taken name
# is never overwritten (the next one gets -2); that F12 never reaches the
# game; and that nothing is said on standard error. The game runs with
# SDL_RENDER_SCALE_QUALITY=linear, as a player may have set it for other
# programs: the scaled window must stay sharp all the same.
#
# usage: screenshot_window_test.sh ESCORT ESCORT-HEADLESS
set -uo pipefail

escort=$(realpath "$1") headless=$(realpath "$2")

# shellcheck source=window_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_common.sh"
require_tools Xvfb xdotool import convert compare identify
begin_work "screenshot test"

# --- The same screens through the headless runner ---------------------------
mkdir -p "$work/headless" "$work/snaps" "$work/game"
: >"$work/headless/KIROKU.DAT"
: >"$work/game/KIROKU.DAT"
printf '<snap:title><RET>\n<snap:page1>\n' >"$work/keys.txt"
(cd "$work/headless" && "$headless" --keys "$work/keys.txt" --snap-dir "$work/snaps") \
  >"$work/headless.out" 2>&1
headless_status=$?
[ "$headless_status" -eq 3 ] || fail "escort-headless ended with $headless_status, not 3: $(cat "$work/headless.out")"

# --- A virtual X server and the window ---------------------------------------
start_xvfb

(cd "$work/game" && SDL_AUDIODRIVER=dummy SDL_RENDER_SCALE_QUALITY=linear exec "$escort" --here) >"$work/escort.out" 2>"$work/escort.err" &
game_pid=$!

find_window
xdotool windowfocus "$window"

# The PNGs F12 has made so far, oldest name first.
shots() {
  (cd "$work/game" && ls -1 escort-*.png 2>/dev/null | sort -V)
}

# Presses F12 and waits for one more picture.
press_f12() {
  local count
  count=$(($(shots | wc -l) + 1))
  xdotool key F12
  for _ in $(seq 50); do
    [ "$(shots | wc -l)" -ge "$count" ] && return 0
    sleep 0.1
  done
  fail "F12 made no picture: $(shots | tr '\n' ' ')"
}

# The picture FILE must equal the headless snapshot NAME, 640 x 400 unscaled.
expect_shot() {
  local file=$1 name=$2 size diff
  size=$(identify -format '%wx%h' "$work/game/$file" 2>&1)
  [ "$size" = 640x400 ] || fail "$file is $size, not 640x400"
  diff=$(compare -metric AE "$work/game/$file" "$work/snaps/$name.png" null: 2>&1)
  [ "$diff" = 0 ] || fail "$file differs from the headless $name.png in $diff pixels"
}

expect_picture title
press_f12
first=$(shots | head -n1)
[[ "$first" =~ ^escort-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "the picture is named $first"
expect_shot "$first" title

# F12 at a line prompt: were it a key, the prompt would echo it and the
# window would no longer show page1.
xdotool key Return
expect_picture page1

# The names of the next few seconds are taken already: F12 must pick the
# first free suffix and leave those files as they were.
for offset in 0 1 2 3 4 5; do
  name="escort-$(date -d "+$offset seconds" +%Y%m%d-%H%M%S).png"
  [ -e "$work/game/$name" ] || echo "someone else's" >"$work/game/$name"
done
press_f12
press_f12
expect_picture page1
made=$(cd "$work/game" && grep -L "someone else's" escort-*.png | grep -vxF "$first" | sort -V)
[ "$(echo "$made" | wc -l)" -eq 2 ] || fail "two F12 presses made: $made"
for file in $made; do
  [[ "$file" =~ ^escort-[0-9]{8}-[0-9]{6}-[23]\.png$ ]] || fail "a picture whose name was taken is named $file"
  expect_shot "$file" page1
done
for file in $(cd "$work/game" && grep -l "someone else's" escort-*.png); do
  [ "$(cat "$work/game/$file")" = "someone else's" ] || fail "$file was overwritten"
done

kill "$game_pid"
wait "$game_pid" 2>/dev/null
game_pid=''
[ -s "$work/escort.err" ] && fail "escort wrote on standard error: $(cat "$work/escort.err")"
[ -s "$work/escort.out" ] && fail "escort wrote on standard output: $(cat "$work/escort.out")"
echo "screenshot test passed"
exit 0
