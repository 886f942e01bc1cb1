#!/bin/bash
# The window when something outside the game acts on it. While another
# program holds KIROKU.DAT the window stays alive (it repaints, its close
# button works), says so in its title, and goes on once the file is let go.
#
# usage: window_edges_test.sh ESCORT ESCORT-HEADLESS CLOSE-WINDOW
set -uo pipefail

escort=$(realpath "$1") headless=$(realpath "$2") close_window=$(realpath "$3")

# shellcheck source=window_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_common.sh"
require_tools Xvfb xdotool import convert compare flock
begin_work "window edges test"

# Starts escort in $work/DIR (made, with an empty KIROKU.DAT) with the
# arguments given, and waits for its window.
start_escort() {
  local dir="$work/$1"
  shift
  mkdir -p "$dir"
  : >"$dir/KIROKU.DAT"
  (cd "$dir" && SDL_AUDIODRIVER=dummy exec "$escort" --here "$@") >"$work/escort.out" 2>"$work/escort.err" &
  game_pid=$!
  find_window
}

# Waits up to SECONDS for the game to end; sets $status.
wait_for_end() {
  local seconds=$1 when=$2
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "escort still runs $seconds s after $when"
  wait "$game_pid"
  status=$?
  game_pid=''
}

start_xvfb
mkdir -p "$work/headless"
: >"$work/headless/KIROKU.DAT"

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

echo "window edges test passed"
exit 0
