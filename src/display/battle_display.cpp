// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "display/battle_display.h"

#include <cmath>

#include "screen/colours.h"
#include "screen/text_codec.h"

namespace escort {

namespace {

// A colour held in a number field (the U-boat colour setting).
int colour_of(float c) { return to_int16(c); }

}  // namespace

void draw_outline(Game& g, int c, int colour) {
  auto& s = g.s;
  for (s.count = 1; s.count <= 4; s.count += 1)
    g.scr.draw_line(s.outline_x(s.count, c), s.outline_y(s.count, c), s.outline_x(s.count + 1, c),
                    s.outline_y(s.count + 1, c), colour);
  g.scr.draw_line(s.outline_x(5, c), s.outline_y(5, c), s.outline_x(1, c), s.outline_y(1, c),
                  colour);
}

void draw_track_segment(Game& g, float k, float t1, float t2, int colour) {
  auto& s = g.s;
  g.scr.draw_line(s.ship_x(k, t1), s.ship_y(k, t1), s.ship_x(k, t2), s.ship_y(k, t2), colour);
}

void select_plot(Game& g, int fill, int border) {
  auto& s = g.s;
  g.scr.set_window(s.plot_page_x * 400 + s.plot_x1, s.plot_page_y * 300 + s.plot_y1,
                   s.plot_page_x * 400 + s.plot_x2, s.plot_page_y * 300 + s.plot_y2);
  g.scr.set_view(2, 70, 380, 370, fill, border);
}

void select_scope(Game& g) {
  g.scr.set_window(6000, 300, 6900, 1200);
  g.scr.set_view(430, 120, 580, 270, -1, -1);
}

void draw_vertical_scroll_bar(Game& g) {
  auto& s = g.s;
  g.scr.set_window(5000, -2100, 5100, 3000);
  g.scr.set_view(385, 70, 400, 370, kSea, kRed);
  g.scr.fill_box(5000, s.plot_page_y * 300 + s.plot_y1, 5100, s.plot_page_y * 300 + s.plot_y2,
                 kRed);
}

void draw_horizontal_scroll_bar(Game& g) {
  auto& s = g.s;
  g.scr.set_window(-2800, 5000, 3934, 5100);
  g.scr.set_view(2, 375, 380, 390, kSea, kRed);
  g.scr.fill_box(s.plot_page_x * 400 + s.plot_x1, 5000, s.plot_page_x * 400 + s.plot_x2, 5100,
                 kRed);
}

// The status panel (rows 1 to 7 from column 52), the sonar scope and the
// sonar lines (rows 18 and 19); measures the U-boat ranges.
void draw_status_panel(Game& g) {
  auto& s = g.s;
  auto& scr = g.scr;
  static const Bytes kTurns = "ターン数      = ####"_sj;
  static const Bytes kCharges = "爆雷残数      =  ### 発"_sj;
  static const Bytes kHedgehogs = "ﾍｯｼﾞﾎｯｸﾞ残数  =   ## 回"_sj;
  static const Bytes kSunkDamage = "敵潜##ダメージ=  &  & "_sj;
  static const Bytes kSunkWord = "撃沈"_sj;
  static const Bytes kSunkSonar = "敵潜##：撃沈"_sj;
  static const Bytes kDamage = "敵潜##ダメージ=  ### %"_sj;
  static const Bytes kSpeed = "現在速力      =   ## ノット"_sj;
  static const Bytes kHeading = "現在角度      = #### 度"_sj;
  static const Bytes kOutOfRange = "敵潜##：探知範囲外"_sj;
  static const Bytes kUndetectable = "敵潜##：探知不能"_sj;
  static const Bytes kDistance = "敵潜##との距離  ### m"_sj;
  static const Bytes kBlanks22(22, ' ');
  static const Bytes kBlanks25(25, ' ');
  static const Bytes kBlanks26(26, ' ');

  scr.locate(1, 52);
  scr.print_using(kTurns, {s.turn});
  scr.locate(2, 52);
  scr.print_using(kCharges, {s.charges_left});
  scr.locate(3, 52);
  scr.print_using(kHedgehogs, {s.hedgehogs_left});
  // Damage lines; a sunk U-boat's lines stay in reverse red.
  for (s.boat = 1; s.boat <= 2; s.boat += 1) {
    if (s.uboat_hp(s.boat) == 0) {
      g.print_at(17 + s.boat, 55, kBlanks25);
      scr.set_text_color(kTextRedReverse);
      scr.locate(3 + s.boat, 52);
      scr.print_using(kSunkDamage, {s.boat, kSunkWord});
      scr.locate(17 + s.boat, 55);
      scr.print_using(kSunkSonar, {s.boat});
      scr.set_text_color(kTextWhite);
    } else {
      scr.locate(3 + s.boat, 52);
      scr.print_using(kDamage, {s.boat, (5 - s.uboat_hp(s.boat)) * 20});
    }
  }
  scr.locate(6, 52);
  scr.print_using(kSpeed, {s.destroyer_speed});
  scr.locate(7, 52);
  scr.print_using(kHeading, {s.destroyer_heading});
  // The blue dot breaks the red centre mark so that the white fill can
  // spread over the whole disc and wipe the old echoes.
  select_scope(g);
  scr.draw_circle(kScopeX, kScopeY, 5, kSea);
  scr.paint(kScopeX, kScopeY, kWhite, kRed);
  scr.draw_circle(kScopeX, kScopeY, 5, kRed);
  // A sunk U-boat's range keeps its last value.
  for (s.boat = 1; s.boat <= 2; s.boat += 1) {
    if (s.uboat_hp(s.boat) == 0) continue;
    float dx = s.ship_x(s.boat, 1) - s.ship_x(3, 1);
    float dy = s.ship_y(s.boat, 1) - s.ship_y(3, 1);
    s.uboat_range(s.boat) = INT(std::sqrt(dx * dx + dy * dy));
  }
  // Sonar lines and echoes.
  for (s.boat = 1; s.boat <= 2; s.boat += 1) {
    if (s.uboat_hp(s.boat) == 0) continue;
    float r = s.uboat_range(s.boat);
    float row = 17 + s.boat;
    if (s.sonar_blind == 0) {
      g.print_at(row, 55, kBlanks22);
      scr.locate(row, 55);
      if (r >= kSonarRange) {
        scr.print_using(kOutOfRange, {s.boat});
      } else if (r <= 30) {
        scr.print_using(kUndetectable, {s.boat});
      } else {
        scr.print_using(kDistance, {s.boat, r});
        scr.draw_line(kScopeX, kScopeY, kScopeX + s.ship_x(s.boat, 1) - s.ship_x(3, 1),
                      kScopeY + s.ship_y(s.boat, 1) - s.ship_y(3, 1), kBlack);
      }
    } else {
      g.print_at(row, 55, kBlanks26);
      scr.locate(row, 55);
      scr.print_using(kUndetectable, {s.boat});
    }
  }
  // Later drawing goes to the plot, over what it shows (no fill, no frame).
  select_plot(g, -1, -1);
}

// Redraws both scroll bars and the whole plot from the state (after a scroll).
void draw_tactical_plot(Game& g) {
  auto& s = g.s;
  auto& scr = g.scr;
  draw_vertical_scroll_bar(g);
  draw_horizontal_scroll_bar(g);
  // The plot cleared to sea in its red frame, then the destroyer, its track
  // and its wake.
  select_plot(g, kSea, kRed);
  draw_outline(g, 1, kGreen);
  scr.paint(s.ship_x(3, 1), s.ship_y(3, 1), kRed, kGreen);
  for (s.count = 3; s.count <= 8; s.count += 1)
    draw_track_segment(g, 3, s.count, s.count + 1, kGreen);
  scr.draw_line(s.outline_x(3, 1), s.outline_y(3, 1), s.ship_x(3, 3), s.ship_y(3, 3), kGreen);
  scr.draw_line(s.outline_x(4, 1), s.outline_y(4, 1), s.ship_x(3, 3), s.ship_y(3, 3), kGreen);
  // The U-boats and their trails.
  for (s.boat = 1; s.boat <= 2; s.boat += 1) {
    if (s.sonar_blind != 0 || s.uboat_hp(s.boat) == 0) continue;
    const int colour = colour_of(s.uboat_color);
    scr.draw_circle(s.ship_x(s.boat, 1), s.ship_y(s.boat, 1), 6, colour);
    for (s.count = 1; s.count <= 9; s.count += 1)
      draw_track_segment(g, s.boat, s.count, s.count + 1, colour);
  }
  // Running torpedoes: trails and heads at the last computed point.
  for (s.boat = 1; s.boat <= 2; s.boat += 1) {
    if (s.torpedo_step(s.boat) == 1) continue;
    const float step = s.torpedo_step(s.boat);
    for (s.count = 1; s.count <= s.salvo_size(s.boat); s.count += 1) {
      s.slot = s.boat == 1 ? s.count : s.count + 4;
      for (s.count2 = 2; s.count2 <= step - 1; s.count2 += 1)
        scr.draw_line(s.torpedo_x(s.slot, s.count2), s.torpedo_y(s.slot, s.count2),
                      s.torpedo_x(s.slot, s.count2 - 1), s.torpedo_y(s.slot, s.count2 - 1), kGreen);
      scr.draw_circle(s.torpedo_x(s.slot, step - 1), s.torpedo_y(s.slot, step - 1), 3, kGreen);
    }
  }
  // The hedgehog rings, drawn wider here than at the impact.
  if (s.hedgehog_splash == 1) {
    if (s.hedgehog_right == 1) {
      scr.draw_circle(s.hedgehog_x(1), s.hedgehog_y(1), 48, kRed);
      scr.draw_circle(s.hedgehog_x(1), s.hedgehog_y(1), 51, kRed);
    }
    if (s.hedgehog_left == 1) {
      scr.draw_circle(s.hedgehog_x(2), s.hedgehog_y(2), 48, kRed);
      scr.draw_circle(s.hedgehog_x(2), s.hedgehog_y(2), 51, kRed);
    }
  }
  // The decoy.
  if (s.defense_active == 1) scr.draw_circle(s.decoy_x, s.decoy_y, 5, kMagenta);
}

}  // namespace escort
