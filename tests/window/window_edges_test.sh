#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# The window when something outside the game acts on it: closed, destroyed,
# its display killed, or sent a signal, in the middle of a battle's ending, it first stores the line the
# game would have stored; closed before that, it stores nothing. While
# another program holds KIROKU.DAT the window stays alive (it repaints, its
# close button works), says so in its title, and goes on once the file is
# let go. A display named but not there is named in the message; F12 that
# cannot save says why; a recording that runs out of room ends on a whole key
# and says so in the title. F11 pressed again and again where no window
# manager makes full screen says so once, not for as long as the presses go
# on.
#
# usage: window_edges_test.sh ESCORT ESCORT-HEADLESS CLOSE-WINDOW
set -uo pipefail

escort=$(realpath "$1") headless=$(realpath "$2") close_window=$(realpath "$3")

# shellcheck source=window_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_common.sh"
require_tools Xvfb xdotool import convert compare flock
begin_work "window edges test"

# Waits up to SECONDS until the recording FILE holds COUNT Returns.
wait_for_returns() {
  local file=$1 count=$2 seconds=$3 deadline=$((SECONDS + $3))
  while [ "$SECONDS" -le "$deadline" ]; do
    [ "$(grep -o '<RET>' "$file" 2>/dev/null | wc -l)" -ge "$count" ] && return 0
    sleep 0.1
  done
  fail "$file holds $(grep -o '<RET>' "$file" | wc -l) Returns after $seconds s, not $count"
}

# --- A decided battle ended from outside -------------------------------------
# Seconds 42: a torpedo sinks the destroyer in turn 15, with the 18th Return.
# The hit's scene and the verdict take some nine seconds; a second into them
# the window is closed or destroyed by another client, the X server is
# killed, or the game is sent SIGTERM, SIGHUP, SIGQUIT or SIGPIPE. It ends at
# once (of the signal, as it would have; with 6 for the display lost),
# having stored the line the headless runner stores.
{
  printf '<RET><RET>1<clock:12:00:42><RET>\n'
  for _ in $(seq 15); do printf '<RET>\n'; done
} >"$work/torpedo.txt"
mkdir -p "$work/headless"
: >"$work/headless/KIROKU.DAT"

# --- A display that is not there ------------------------------------------------
for n in $(seq 150 250); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
(cd "$work/headless" && DISPLAY=":$n" timeout 10 "$escort" --here) >/dev/null 2>"$work/no-server.err"
[ "$(cat "$work/no-server.err")" = "escort: cannot open a window: cannot connect to display \":$n\"" ] ||
  fail "with DISPLAY=:$n and no server there escort said: $(cat "$work/no-server.err")"

(cd "$work/headless" && "$headless" --keys "$work/torpedo.txt" --snap-dir snaps) >/dev/null 2>&1
[ "$(cat "$work/headless/KIROKU.DAT")" = $'15,100,10,0,0\r' ] ||
  fail "escort-headless stored '$(cat -A "$work/headless/KIROKU.DAT")' for the torpedo battle"

start_xvfb
# A core dump of SIGQUIT has no place in the work directory.
ulimit -c 0
for how in close TERM HUP QUIT PIPE destroyed display-lost; do
  start_escort "$how" --replay "$work/torpedo.txt" --record "$work/$how.txt"
  wait_for_returns "$work/$how.txt" 18 60
  sleep 1
  [ -s "$work/$how/KIROKU.DAT" ] && fail "the result was stored before the scene ended ($how)"
  case $how in
    close) "$close_window" "$window" ;;
    destroyed) xdotool windowclose "$window" ;;
    display-lost) kill -KILL "$xvfb_pid" ;;
    *) kill -"$how" "$game_pid" ;;
  esac
  wait_for_end 3 "it was asked to end ($how)"
  want=0 said=''
  case $how in
    TERM) want=$((128 + 15)) ;;
    HUP) want=$((128 + 1)) ;;
    QUIT) want=$((128 + 3)) ;;
    PIPE) want=$((128 + 13)) ;;
    destroyed) said='escort: the window was destroyed by another program' ;;
    display-lost) want=6 said="escort: the connection to the display \"$DISPLAY\" was lost" ;;
  esac
  [ "$status" -eq "$want" ] || fail "escort ended with $status after $how, not $want: $(cat "$work/escort.err")"
  [ "$(cat "$work/escort.err")" = "$said" ] || fail "after $how escort said: $(cat "$work/escort.err")"
  cmp -s "$work/$how/KIROKU.DAT" "$work/headless/KIROKU.DAT" ||
    fail "after $how in the hit's scene KIROKU.DAT holds '$(cat -A "$work/$how/KIROKU.DAT")'"
done
# The display lost is gone for good: the rest has a new one.
wait "$xvfb_pid" 2>/dev/null
start_xvfb

# Undecided: SIGTERM at the first command menu stores nothing.
head -n 2 "$work/torpedo.txt" >"$work/undecided.txt"
start_escort undecided --replay "$work/undecided.txt" --record "$work/undecided-taken.txt"
wait_for_returns "$work/undecided-taken.txt" 4 30
sleep 0.5
kill -TERM "$game_pid"
wait_for_end 3 "SIGTERM at the command menu"
[ "$status" -eq $((128 + 15)) ] || fail "escort ended with $status after SIGTERM, not 143"
[ -s "$work/undecided/KIROKU.DAT" ] && fail "an undecided battle stored '$(cat -A "$work/undecided/KIROKU.DAT")'"

# --- KIROKU.DAT held by another program -----------------------------------------
printf '<snap:title>' >"$work/title.txt"
mkdir -p "$work/snaps"
(cd "$work/headless" && "$headless" --keys "$work/title.txt" --snap-dir "$work/snaps") >/dev/null 2>&1

# Waits up to SECONDS until the window's title is TEXT (a glob pattern).
expect_title() {
  local text=$1 seconds=$2 name=''
  for _ in $(seq $((seconds * 10))); do
    name=$(xdotool getwindowname "$window" 2>/dev/null)
    # shellcheck disable=SC2053
    [[ $name == $text ]] && return 0
    sleep 0.1
  done
  fail "the title is '$name', not '$text', after $seconds s"
}

# Held for good: Return at the title waits for the file, says so after a
# second, repaints when shown again, and the close button ends it at once.
start_escort held
exec 9<"$work/held/KIROKU.DAT"
flock -x 9
xdotool windowfocus "$window" key Return
expect_title "escort: KIROKU.DAT is in use by another program*" 4
xdotool windowunmap --sync "$window"
xdotool windowmap --sync "$window"
expect_picture title 1280x800 1280x760+0+0 5
"$close_window" "$window"
wait_for_end 2 "it was closed while waiting for KIROKU.DAT"
[ "$status" -eq 0 ] || fail "closed while waiting for KIROKU.DAT, escort ended with $status"
exec 9<&-

# Held for three seconds: then the game goes on to its briefing.
start_escort released
(flock -x 9 && sleep 3) 9<"$work/released/KIROKU.DAT" &
holder=$!
sleep 0.3
xdotool windowfocus "$window" key Return
expect_title "escort: KIROKU.DAT is in use by another program*" 4
wait "$holder"
expect_title Escort 2
kill -0 "$game_pid" 2>/dev/null || fail "escort ended once the file was let go: $(cat "$work/escort.err")"
"$close_window" "$window"
wait_for_end 2 "it was closed at the briefing"

# --- F12 where the picture cannot be saved ---------------------------------------
# The folder the game runs in is gone: the title says why nothing was saved.
start_escort gone
rm -rf "$work/gone"
xdotool windowfocus "$window" key F12
expect_title "escort: the picture was not saved: */escort-*.png: No such file or directory" 4
"$close_window" "$window"
wait_for_end 2 "it was closed"

# --- A recording that runs out of room ------------------------------------------
# The recording may grow to 1 KiB only (ulimit -f, as a full disk): of 300
# typed '<', the one that no longer fits whole is taken back, the title says
# the recording stopped, the game goes on, and the file replays.
mkdir -p "$work/cramped"
: >"$work/cramped/KIROKU.DAT"
(cd "$work/cramped" && trap '' XFSZ && ulimit -f 1 && SDL_AUDIODRIVER=dummy exec "$escort" --here --record rec.txt) \
  >"$work/escort.out" 2>"$work/escort.err" &
game_pid=$!
find_window
xdotool windowfocus "$window"
xdotool type --delay 2 "$(printf '<%.0s' $(seq 300))"
expect_title "escort: the recording stopped: File too large" 5
kill -0 "$game_pid" 2>/dev/null || fail "escort ended when its recording stopped"
rec=$work/cramped/rec.txt
[ "$(tail -c 4 "$rec")" = "<LT>" ] || fail "the recording ends in '$(tail -c 12 "$rec")', not a whole <LT>"
[ $(($(tail -n +2 "$rec" | wc -c) % 4)) -eq 0 ] || fail "the recording holds a part of a token"
grep -q "^escort: the recording stops here: File too large$" "$work/escort.err" ||
  fail "standard error says: $(cat "$work/escort.err")"
"$close_window" "$window"
wait_for_end 2 "it was closed"
(cd "$work/cramped" && "$headless" --keys rec.txt --snap-dir snaps) >"$work/cramped.out" 2>&1
[ $? -eq 3 ] || fail "the cut recording does not replay: $(cat "$work/cramped.out")"

# --- F11 again and again without a window manager ---------------------------------
# Twenty presses over four seconds: the title says there is no full screen
# once, for its moment, and is plain again well before the presses end.
start_escort f11
xdotool windowfocus "$window"
: >"$work/f11-titles"
xdotool key F11
expect_title "escort: no full screen here*" 2
for i in $(seq 2 20); do
  xdotool key F11
  [ "$i" -gt 13 ] && xdotool getwindowname "$window" >>"$work/f11-titles"
  sleep 0.2
done
grep -qv '^Escort$' "$work/f11-titles" &&
  fail "the title still flashes in the burst's last second: $(sort -u "$work/f11-titles" | tr '\n' '|')"
"$close_window" "$window"
wait_for_end 2 "it was closed"

echo "window edges test passed"
exit 0
