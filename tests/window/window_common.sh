# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# What the real-window tests share, sourced by each: the tools they need, a
# work directory kept when the test fails, a virtual X server, the game's
# window and the comparison of the window with a headless snapshot.

# Skips the test (status 77) unless every tool named is installed.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is not installed"
      exit 77
    fi
  done
}

# Makes $work; at exit stops the game ($game_pid) and the X server, and
# removes $work unless the test failed. NAME is what the failure line calls
# the test.
begin_work() {
  test_name=$1
  work=$(mktemp -d)
  xvfb_pid='' game_pid=''
  trap finish_work EXIT
}

finish_work() {
  local status=$?
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  if [ "$status" -eq 0 ]; then
    rm -rf "$work"
  else
    echo "$test_name failed; pictures and logs kept in $work"
  fi
}

fail() {
  echo "FAIL: $*"
  exit 1
}

# Starts a 1600 x 1000 virtual X server and points DISPLAY at it. It never
# resets: a server that resets when its last client leaves refuses the next
# game started at that moment ("cannot connect to display").
start_xvfb() {
  # A second server in the same test must not be read from the first one's
  # file before the shell in the background truncates it.
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  # Xvfb writes the number and then its newline: wait for the whole line, or a
  # read between the two gets an empty display.
  local number=''
  for _ in $(seq 100); do
    number=$(sed -n '1{/^[0-9][0-9]*$/p;}' "$work/display" 2>/dev/null)
    [ -n "$number" ] && [ "$(tail -c1 "$work/display" | od -An -c | tr -d ' ')" = '\n' ] && break
    number=''
    sleep 0.1
  done
  [ -n "$number" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$number"
}

# Waits for the window named Escort of the game started as $game_pid and
# sets $window to it.
find_window() {
  window=''
  for _ in $(seq 200); do
    window=$(xdotool search --name '^Escort$' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "escort ended before its window showed: $(cat "$work/escort.err")"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window named Escort appeared"
}

# Waits up to 10 s until $window is SIZE (WIDTHxHEIGHT) on the screen.
expect_geometry() {
  local size=$1 geometry=''
  for _ in $(seq 100); do
    geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
    [ "$geometry" = "$size" ] && return 0
    sleep 0.1
  done
  fail "the window is $geometry, not $size"
}

# Waits up to SECONDS (default 20) until $window shows the headless snapshot
# NAME of $work/snaps: exactly twice its size, every pixel the same. A
# drawable SIZE other than 1280x800 means the snapshot at 1:1, centred on
# black; a CROP (of the window) compares only that part.
expect_picture() {
  local name=$1 size=${2:-1280x800} crop=${3:-} seconds=${4:-20} diff=''
  local want="$work/want-$name-$size.png" got="$work/window-$name.png"
  if [ "$size" = 1280x800 ]; then
    convert "$work/snaps/$name.png" -sample 200% "$want"
  else
    convert -size "$size" xc:black "$work/snaps/$name.png" -gravity center -composite "$want"
  fi
  [ -n "$crop" ] && convert "$want" -crop "$crop" +repage "$want"
  local deadline=$((SECONDS + seconds))
  while [ "$SECONDS" -le "$deadline" ]; do
    if import -window "$window" "$got" 2>/dev/null; then
      [ -n "$crop" ] && convert "$got" -crop "$crop" +repage "$got"
      diff=$(compare -metric AE "$got" "$want" null: 2>&1)
      [ "$diff" = 0 ] && return 0
    fi
    sleep 0.1
  done
  fail "the window does not show $name ($size${crop:+, $crop}) within $seconds s: $diff pixels differ"
}

# Starts escort in $work/DIR (made, with an empty KIROKU.DAT) with the
# arguments given, waits for its window and gives it the keyboard.
start_escort() {
  local dir="$work/$1"
  shift
  mkdir -p "$dir"
  : >"$dir/KIROKU.DAT"
  (cd "$dir" && SDL_AUDIODRIVER=dummy exec "$escort" --here "$@") >"$work/escort.out" 2>"$work/escort.err" &
  game_pid=$!
  find_window
  xdotool windowfocus "$window"
}

# Waits up to SECONDS for the game ($game_pid) to end; sets $status. WHEN
# says what the wait began with, for the message.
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

# Waits as wait_for_end, then fails unless the game ended with status 0 and
# wrote nothing on standard error.
expect_clean_exit() {
  local status
  wait_for_end "$@"
  [ "$status" -eq 0 ] || fail "escort ended with $status after $2"
  [ -s "$work/escort.err" ] && fail "escort wrote on standard error: $(cat "$work/escort.err")"
  return 0
}
