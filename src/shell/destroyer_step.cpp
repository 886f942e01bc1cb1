// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "shell/destroyer_step.h"

#include <cmath>

#include "display/battle_display.h"
#include "game/battle.h"
#include "player/command_menu.h"
#include "screen/colours.h"
#include "screen/text_codec.h"
#include "uboat/torpedoes.h"

namespace escort {

// Once per turn: counts the turn, shows the beginner table, takes the orders,
// obeys the standing orders, moves the destroyer and redraws it.
void destroyer_step(Game& g) {
  auto& s = g.s;
  auto& scr = g.scr;
  static const Bytes kOn = "ＯＮ"_sj;
  static const Bytes kTableHead = "            深度  速度  角度"_sj;
  static const Bytes kTableBoat = "Uボート##："_sj;
  static const Bytes kTableValues = "####  "_sj;

  s.turn += 1;
  if (s.turn > 9999) s.turn = 1;
  // The beginner table. A sunk U-boat's row is not written again: its last
  // values stay.
  if (s.beginner_label == kOn) {
    g.print_at(6, 1, kTableHead);
    for (s.count = 1; s.count <= 2; s.count += 1) {
      if (s.uboat_hp(s.count) == 0) continue;
      scr.locate(6 + s.count, 1);
      scr.print_using(kTableBoat, {s.count});
      scr.locate(6 + s.count, 13);
      scr.print_using(kTableValues,
                      {s.uboat_depth(s.count), s.uboat_speed(s.count), s.uboat_heading(s.count)});
    }
  }
  read_orders(g);
  apply_standing_orders(g);
  // Each track point moves one place back; the hull's red goes back to sea.
  for (int t = 9; t >= 1; --t) {
    s.ship_x(3, t + 1) = s.ship_x(3, t);
    s.ship_y(3, t + 1) = s.ship_y(3, t);
  }
  scr.paint(s.ship_x(3, 1), s.ship_y(3, 1), kSea, kGreen);
  // The move, each component floored on its own: a tiny negative product is
  // -1 m.
  float a = kDegree * s.destroyer_heading;
  s.ship_x(3, 1) = s.ship_x(3, 1) + INT(std::sin(a) * s.destroyer_speed);
  s.ship_y(3, 1) = s.ship_y(3, 1) - INT(std::cos(a) * s.destroyer_speed);
  keep_in_sea_area(s.ship_x(3, 1), s.ship_y(3, 1));
  // The new outline: the bow, then the corners at 10 and 170 degrees either
  // side.
  const float x = s.ship_x(3, 1), y = s.ship_y(3, 1);
  const float angle[6] = {0, a, a + 0.1745328f, a + 2.967057f, a - 2.967057f, a - 0.1745328f};
  const float reach[6] = {0, 35, 25, 25, 25, 25};
  for (int i = 1; i <= 5; ++i) {
    s.outline_x(i, 1) = x + INT(std::sin(angle[i]) * reach[i]);
    s.outline_y(i, 1) = y - INT(std::cos(angle[i]) * reach[i]);
  }
  // Erase the old outline, the old wake and the oldest track segment.
  draw_outline(g, 2, kSea);
  scr.draw_line(s.outline_x(3, 2), s.outline_y(3, 2), s.ship_x(3, 4), s.ship_y(3, 4), kSea);
  scr.draw_line(s.outline_x(4, 2), s.outline_y(4, 2), s.ship_x(3, 4), s.ship_y(3, 4), kSea);
  draw_track_segment(g, 3, 9, 10, kSea);
  // The track and the new wake.
  draw_track_segment(g, 3, 3, 4, kGreen);
  scr.draw_line(s.outline_x(3, 1), s.outline_y(3, 1), s.ship_x(3, 3), s.ship_y(3, 3), kGreen);
  scr.draw_line(s.outline_x(4, 1), s.outline_y(4, 1), s.ship_x(3, 3), s.ship_y(3, 3), kGreen);
  // The new outline, kept as drawn for the next turn to erase.
  for (int i = 1; i <= 5; ++i) {
    s.outline_x(i, 2) = s.outline_x(i, 1);
    s.outline_y(i, 2) = s.outline_y(i, 1);
  }
  draw_outline(g, 1, kGreen);
  scr.paint(s.ship_x(3, 1), s.ship_y(3, 1), kRed, kGreen);
  update_hull_points(g);
}

}  // namespace escort
