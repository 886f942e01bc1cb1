// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Battle display: status panel and sonar scope, tactical plot, the destroyer's outline.
#pragma once

#include "game/game_state.h"

namespace escort {

void draw_status_panel(Game& g);
void draw_tactical_plot(Game& g);

// Draws the destroyer's outline from corner column c (1 current, 2 as drawn),
// sides 1-2, 2-3, 3-4, 4-5 with the loop counter `count`, then 5-1.
void draw_outline(Game& g, int c, int colour);
// A line between two track points of ship k.
void draw_track_segment(Game& g, float k, float t1, float t2, int colour);

// Sets the tactical plot's world window (scrolled by the plot pages) and its
// viewport, with the given fill and border (-1 for none).
void select_plot(Game& g, int fill, int border);
// Sets the sonar scope's world window and viewport, no fill, no border.
void select_scope(Game& g);
// Clears a scroll bar and draws its red thumb over the part the plot shows.
void draw_vertical_scroll_bar(Game& g);
void draw_horizontal_scroll_bar(Game& g);

// The sonar scope: world units are metres relative to the destroyer.
inline constexpr float kScopeX = 6450, kScopeY = 750;
inline constexpr float kSonarRange = 450;

}  // namespace escort
