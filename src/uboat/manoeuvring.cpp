// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "uboat/manoeuvring.h"

#include <cmath>

#include "game/battle.h"
#include "screen/colours.h"

namespace escort {

namespace {

// A draw of 0..9: 0-2 the one way, 3-5 the other, 6-9 no change.
float draw_digit(Game& g) { return INT(g.scr.rnd() * 10); }

}  // namespace

// Both U-boats, one after the other: random course, speed and depth rate,
// one turn's move, the sea-area limits, the depth, the mark on the plot.
void move_uboats(Game& g) {
  auto& s = g.s;
  auto& scr = g.scr;
  for (s.boat = 1; s.boat <= 2; s.boat += 1) {
    const float k = s.boat;
    // The old ring goes.
    scr.draw_circle(s.ship_x(k, 1), s.ship_y(k, 1), 6, kSea);
    // A sunk U-boat draws no random numbers.
    if (s.uboat_hp(k) == 0) continue;
    // Course, speed and depth rate, drawn in that order.
    const float c = draw_digit(g);
    const float v = draw_digit(g);
    const float d = draw_digit(g);
    // The course, normalised once, so -180 and 180 both stay.
    if (c <= 2)
      s.uboat_heading(k) += -30;
    else if (c <= 5)
      s.uboat_heading(k) += 30;
    if (s.uboat_heading(k) < -180)
      s.uboat_heading(k) += 360;
    else if (s.uboat_heading(k) > 180)
      s.uboat_heading(k) -= 360;
    if (v <= 2)
      s.uboat_speed(k) += -2;
    else if (v <= 5)
      s.uboat_speed(k) += 2;
    // A draw of 6..9 keeps the old rate; it is never reset to 0.
    if (d <= 2)
      s.depth_rate(k) = -5;
    else if (d <= 5)
      s.depth_rate(k) = 5;
    if (s.uboat_speed(k) < 4)
      s.uboat_speed(k) = 4;
    else if (s.uboat_speed(k) > 8)
      s.uboat_speed(k) = 8;
    for (int t = 9; t >= 1; --t) {
      s.ship_x(k, t + 1) = s.ship_x(k, t);
      s.ship_y(k, t + 1) = s.ship_y(k, t);
    }
    // Each component floored on its own: heading -180 drifts 1 m west.
    const float h = s.uboat_heading(k) * kDegree;
    const float speed = s.uboat_speed(k);
    s.ship_x(k, 1) = s.ship_x(k, 1) + INT(speed * std::sin(h));
    s.ship_y(k, 1) = s.ship_y(k, 1) - INT(speed * std::cos(h));
    // The heading is not turned at the edge.
    keep_in_sea_area(s.ship_x(k, 1), s.ship_y(k, 1));
    // The rate is not reversed: at the bottom the depth goes 95, 100, 95...
    s.uboat_depth(k) += s.depth_rate(k);
    if (s.uboat_depth(k) > 100) s.uboat_depth(k) -= 10;
    if (s.uboat_depth(k) < 0) s.uboat_depth(k) += 10;
    // The ring and a trail of dots; while the sonar is blind, the trail
    // is wiped instead. The tail is erased either way.
    if (s.sonar_blind == 0) {
      const int colour = to_int16(s.uboat_color);
      scr.draw_circle(s.ship_x(k, 1), s.ship_y(k, 1), 6, colour);
      scr.draw_line(s.ship_x(k, 1), s.ship_y(k, 1), s.ship_x(k, 1), s.ship_y(k, 1), colour);
    } else {
      for (int t = 1; t <= 8; ++t)
        scr.draw_line(s.ship_x(k, t), s.ship_y(k, t), s.ship_x(k, t + 1), s.ship_y(k, t + 1), kSea);
    }
    scr.draw_line(s.ship_x(k, 9), s.ship_y(k, 9), s.ship_x(k, 10), s.ship_y(k, 10), kSea);
  }
}

}  // namespace escort
