// Battle display: status panel and sonar scope, destroyer step, tactical plot.
#pragma once

#include "shell/game_state.h"

namespace escort {

void draw_status_panel(Game& g);
void destroyer_step(Game& g);
void draw_tactical_plot(Game& g);

// Sets the tactical plot's world window (scrolled by the plot pages) and its
// viewport, with the given fill and border (-1 for none).
void select_plot(Game& g, int fill, int border);
// Sets the sonar scope's world window and viewport, no fill, no border.
void select_scope(Game& g);
// Clears a scroll bar and draws its red thumb over the part the plot shows.
void draw_vertical_scroll_bar(Game& g);
void draw_horizontal_scroll_bar(Game& g);

// The sea area the ships stay in, metres.
inline constexpr float kSeaWest = -2770, kSeaEast = 3900;
inline constexpr float kSeaNorth = -2070, kSeaSouth = 2970;

// Holds a position inside the sea area; the heading is left alone.
inline void keep_in_sea_area(float& x, float& y) {
  if (x < kSeaWest)
    x = kSeaWest;
  else if (x > kSeaEast)
    x = kSeaEast;
  if (y < kSeaNorth)
    y = kSeaNorth;
  else if (y > kSeaSouth)
    y = kSeaSouth;
}

// The sonar scope: world units are metres relative to the destroyer.
inline constexpr float kScopeX = 6450, kScopeY = 750;
inline constexpr float kSonarRange = 450;

}  // namespace escort
