#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# The window as the desktop shows it: its title is the desktop entry's name,
# and its icon is the one the build cut from the destroyer picture, pixel for
# pixel.
#
# usage: title_and_icon_test.sh ESCORT WINDOW-ICON DESKTOP-ENTRY ICON-PNG
set -uo pipefail

escort=$(realpath "$1") window_icon=$(realpath "$2") desktop=$(realpath "$3") icon=$(realpath "$4")

# shellcheck source=window_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_common.sh"
require_tools Xvfb xdotool compare
begin_work "title and icon test"

mkdir -p "$work/game"
: >"$work/game/KIROKU.DAT"
start_xvfb
(cd "$work/game" && HOME="$work" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy exec "$escort") \
  >"$work/escort.out" 2>"$work/escort.err" &
game_pid=$!
find_window

name=$(sed -n '/^\[Desktop Entry\]/,/^\[/ s/^Name=//p' "$desktop")
title=$(xdotool getwindowname "$window")
[ "$title" = "$name" ] || fail "the window is called \"$title\", the desktop entry \"$name\""

"$window_icon" "$window" "$work/icon.pam" || fail "the window gives no icon"
diff=$(compare -metric AE "$work/icon.pam" "$icon" null: 2>&1)
[ "$diff" = 0 ] || fail "the window's icon is not $icon: $diff pixels differ"
echo "title and icon test passed"
