#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# The window's start-up against its floor: in one run, pairs of whole
# processes under Xvfb, escort to its title picture and a bare SDL2 program
# (startup_floor.cpp: the same window, renderer and texture, one picture) to
# its picture, each timed from its start by first_picture.cpp. Prints the
# median of each and of the pairs' ratios, once with SDL's default sound (no
# sound server here: SDL tries each of its drivers) and once with
# SDL_AUDIODRIVER=dummy standing in for a sound server that answers at once.
# Run by hand; the numbers depend on the machine and its load.
#
# usage: window_start.sh [--pairs N] [--escort FILE] [BUILD-DIR]
#   --pairs N      pairs per sound setting (default 20)
#   --escort FILE  time this escort instead of BUILD-DIR's (an older build)
#   BUILD-DIR      a configured build of this tree (default build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

pairs=20
escort=''
build="$root/build"
while [ $# -gt 0 ]; do
  case $1 in
    --pairs) pairs=$2; shift ;;
    --escort) escort=$(realpath "$2"); shift ;;
    -*) echo "usage: window_start.sh [--pairs N] [--escort FILE] [BUILD-DIR]" >&2; exit 2 ;;
    *) build=$(realpath "$1") ;;
  esac
  shift
done

cmake --build "$build" --target escort escort_startup_floor escort_first_picture >/dev/null
escort=${escort:-$build/escort}
floor=$build/bench/escort_startup_floor
timer=$build/bench/escort_first_picture

work=$(mktemp -d)
xvfb_pid=''
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "window_start: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
# The game keeps its results in the player's data folder: here, one of its own.
export XDG_DATA_HOME="$work/data"
: >"$work/KIROKU.DAT"
cd "$work"

# One timed start of "$@"; one that fails (on a loaded machine the X
# server can refuse a connection) is tried again, twice at most.
time_start() {
  for _ in 1 2 3; do
    "$timer" "$@" && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "window_start: Xvfb has ended" >&2; exit 1; }
  done
  exit 1
}

# One pair: both orders in turn, so that a drift in the machine's load falls
# on both alike. Prints "escort-ms floor-ms".
time_pair() {
  local i=$1 sound=$2 e f
  # The sound setting is the environment the timer hands the game.
  if [ "$sound" = default ]; then unset SDL_AUDIODRIVER; else export SDL_AUDIODRIVER=$sound; fi
  if [ $((i % 2)) -eq 0 ]; then
    e=$(time_start "$escort") f=$(time_start "$floor")
  else
    f=$(time_start "$floor") e=$(time_start "$escort")
  fi
  [ -n "$e" ] && [ -n "$f" ] || exit 1
  echo "$e $f"
}

# Warm the caches once, unmeasured.
"$timer" "$floor" >/dev/null
"$timer" "$escort" >/dev/null

echo "window_start: $escort against $floor, $pairs pairs each"
for sound in default dummy; do
  for i in $(seq "$pairs"); do time_pair "$i" "$sound"; done >"$work/$sound.txt"
  python3 - "$sound" "$work/$sound.txt" <<'PY'
import statistics, sys
sound, path = sys.argv[1], sys.argv[2]
pairs = [tuple(map(float, line.split())) for line in open(path)]
escort = statistics.median(e for e, _ in pairs)
floor = statistics.median(f for _, f in pairs)
ratio = statistics.median(e / f for e, f in pairs)
label = "SDL's default sound" if sound == "default" else f"SDL_AUDIODRIVER={sound}"
print(f"{label}: title {escort:.0f} ms, floor {floor:.0f} ms, "
      f"ratio {ratio:.2f} (median of {len(pairs)} pairs)")
PY
done
