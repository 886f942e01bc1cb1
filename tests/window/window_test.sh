#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# The real window: runs escort in a virtual X server, types the first keys of
# a game with xdotool and checks every pixel of the window against the
# headless picture of the same keys. Also checks that the bell reaches the
# sound device, that the idle window does not spin, that a resized window
# keeps the picture whole and centred and is never smaller than the
# picture, that full screen where no window manager makes it leaves the
# picture whole, and that closing the window ends the program at once; and
# that without a display it says so in one line. The pictures of a prompt
# show its caret, in the window as in the headless snapshot.
#
# usage: window_test.sh ESCORT ESCORT-HEADLESS CLOSE-WINDOW
set -uo pipefail

escort=$(realpath "$1") headless=$(realpath "$2") close_window=$(realpath "$3")

# shellcheck source=window_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_common.sh"
require_tools Xvfb xdotool import convert compare
begin_work "window test"

# --- The same keys through the headless runner ----------------------------
# Title, briefing page 1, page 2 with the main menu; the settings screen,
# where the pause coefficient becomes 500 so that the goodbye's pauses last
# ten seconds; the battle announcement (three beeps) with a keypad digit
# echoed at its "PUSH RETURN KEY" prompt; the battle, quit at once from the
# command menu; no more games; the goodbye picture.
mkdir -p "$work/headless" "$work/snaps" "$work/game"
: >"$work/headless/KIROKU.DAT"
: >"$work/game/KIROKU.DAT"
cat >"$work/keys.txt" <<'KEYS'
<snap:title><RET>
<snap:page1><RET>
<snap:page2>2
<snap:settings>4500<RET>
<snap:slower>0
<snap:battle>7
<snap:typed><RET>
<DOWN><DOWN><DOWN><DOWN><RET>
N<RET>
KEYS
(cd "$work/headless" && "$headless" --keys "$work/keys.txt" --snap-dir "$work/snaps") \
  >"$work/headless.out" 2>&1
headless_status=$?
[ "$headless_status" -eq 0 ] || fail "escort-headless ended with $headless_status, not 0: $(cat "$work/headless.out")"
beeps=$(sed -n 's/.* beeps=\([0-9]*\).*/\1/p' "$work/headless.out")
for name in title page1 page2 settings slower battle typed final; do
  [ -s "$work/snaps/$name.png" ] || fail "escort-headless wrote no $name.png"
done

# --- No display: one line on standard error and status 1 -------------------
(cd "$work/game" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  timeout 10 "$escort" --here) >/dev/null 2>"$work/no-display.err"
no_display_status=$?
[ "$no_display_status" -eq 1 ] || fail "without a display escort ended with $no_display_status, not 1"
[ "$(wc -l <"$work/no-display.err")" -eq 1 ] && grep -q '^escort: ' "$work/no-display.err" ||
  fail "without a display escort should say why in one line, not: $(cat "$work/no-display.err")"

# --- A virtual X server and the window ------------------------------------
start_xvfb

(cd "$work/game" &&
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/bell.raw" exec "$escort" --here) \
  >"$work/escort.out" 2>"$work/escort.err" &
game_pid=$!

find_window
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
[ "$geometry" = "1280x800" ] || fail "the window is $geometry at start, not 1280x800"
xdotool windowfocus "$window"

# The process's processor time so far, in clock ticks.
cpu_ticks() {
  awk '{ print $14 + $15 }' "/proc/$game_pid/stat"
}

expect_picture title
xdotool key Return
expect_picture page1
# Full screen with F11, where there is no window manager to make it: the
# window keeps its size and shows the whole picture, not a corner of one
# drawn for the full screen. Alt+Enter the same, and its Return is not a key
# for the game.
xdotool key F11
expect_picture page1
expect_geometry 1280x800
xdotool key alt+Return
expect_picture page1
expect_geometry 1280x800
xdotool key Return
expect_picture page2

# Idle at the main menu: the game polls for a key; the window must wait for
# events instead of spinning.
ticks_per_second=$(getconf CLK_TCK)
idle_seconds=10
before=$(cpu_ticks)
sleep "$idle_seconds"
after=$(cpu_ticks)
idle_permille=$(((after - before) * 1000 / (idle_seconds * ticks_per_second)))
echo "idle at the main menu: $((idle_permille / 10)).$((idle_permille % 10)) % of one core"
[ "$idle_permille" -lt 20 ] || fail "the idle window takes ${idle_permille}/1000 of a core"

# Settings: a key, then a typed number.
xdotool type 2
expect_picture settings
xdotool type 4500
xdotool key Return
expect_picture slower
xdotool type 0
expect_picture battle

if [ "${beeps:-0}" -gt 0 ]; then
  heard=''
  for _ in $(seq 50); do
    if [ -s "$work/bell.raw" ] && [ "$(tr -d '\000' <"$work/bell.raw" | head -c1 | wc -c)" -gt 0 ]; then
      heard=yes
      break
    fi
    sleep 0.1
  done
  [ -n "$heard" ] || fail "$beeps beeps, but the sound device got only silence"
fi

# A keypad digit is one key, whatever NumLock says.
xdotool key KP_7
expect_picture typed

# Resized: the picture at 1:1 in the middle of black bars. Shrunk below the
# picture, the window comes back up to it: smaller, the picture would be
# shrunk by a fraction and rows of its glyphs would drop out. And back.
xdotool windowsize "$window" 1000 700
expect_picture typed 1000x700
xdotool windowsize "$window" 300 200
expect_geometry 640x400
expect_picture typed 640x400
xdotool windowsize "$window" 1000 300
expect_geometry 1000x400
expect_picture typed 1000x400
xdotool windowsize "$window" 1280 800
expect_picture typed

# Into the battle and out again, all typed ahead: the battle's set-up pauses
# for several seconds, and the keys wait in order meanwhile. The battle
# itself is seeded by the clock, so only the goodbye can be compared: its
# picture below the text rows, shown during its first ten-second pause.
xdotool key Return Down Down Down Down Return
xdotool type N
xdotool key Return
below_text=1280x576+0+224
expect_picture final 1280x800 "$below_text" 40

# Covered and shown again in the middle of that pause: the window repaints
# at once, not at the next picture the game draws.
xdotool windowunmap --sync "$window"
xdotool windowmap --sync "$window"
expect_picture final 1280x800 "$below_text" 3

# Closed in the middle of a pause: the program ends at once.
"$close_window" "$window"
expect_clean_exit 3 "its window was closed"
cmp -s "$work/game/KIROKU.DAT" "$work/headless/KIROKU.DAT" ||
  fail "KIROKU.DAT holds '$(cat -A "$work/game/KIROKU.DAT")', not '$(cat -A "$work/headless/KIROKU.DAT")'"
echo "window test passed"
exit 0
