// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "shell/battle_setup.h"

#include <string>

#include "display/battle_display.h"
#include "player/command_menu.h"
#include "screen/colours.h"
#include "screen/text_codec.h"

namespace escort {

namespace {

// The destroyer symbol at heading 0, offsets of corners 1..5 from its centre:
// the bow, then the corners either side of the bow and of the stern.
constexpr float kOutlineDx[6] = {0, 0, 4, 4, -5, -5};
constexpr float kOutlineDy[6] = {0, -35, -24, 25, 25, -24};

// A ship's track, all ten points where it starts.
void start_track(GameState& s, int ship, float x, float y) {
  for (int t = 1; t <= 10; ++t) {
    s.ship_x(ship, t) = x;
    s.ship_y(ship, t) = y;
  }
}

}  // namespace

void apply_defaults_and_resets(GameState& s) {
  if (s.game_played == 0) {
    s.uboat_color = 1;
    s.kill_radius = 20;
    s.damage_radius = 40;
    s.torpedo_hit_radius = 5;
    s.beginner_label = "ＯＦＦ"_sj;
    s.position_label = "表示しない"_sj;
    s.wait_factor = 50;
  } else {
    // Only the torpedo hit distance goes back to its default on a replay.
    s.torpedo_hit_radius = 5;
  }
  s.sonar_blind = 0;
  s.turn = 0;
  s.torpedo_step(1) = s.torpedo_step(2) = 1;

  s.defense_active = 0;
  s.charges_pending = 0;
  s.hedgehog_pending = 0;
  s.attack_busy = 0;
  s.charge_timer = 0;
  s.charge_fuse = 0;
  s.torpedo_fired(1) = s.torpedo_fired(2) = 0;
  s.hedgehog_timer = 0;
  for (int k = 1; k <= 2; ++k)
    for (int n = 1; n <= 4; ++n) s.torpedo_heading(k, n) = 0;
  s.cursor_row = 1;
  s.cursor_col = 3;
}

// Builds the battle screen, seeds the random numbers from the clock's seconds
// and places the ships.
void setup_battle(Game& g) {
  auto& s = g.s;
  auto& scr = g.scr;

  // The message box behind text rows 1 to 4.
  scr.set_window(6002, 2, 6400, 65);
  scr.set_view(0, 0, 400, 65, kMagenta, kRed);
  // The plot shows its first page.
  s.plot_x1 = 0;
  s.plot_y1 = 0;
  s.plot_x2 = 1134;
  s.plot_y2 = 900;
  s.plot_page_x = 0;
  s.plot_page_y = 0;
  select_plot(g, kSea, kRed);
  draw_vertical_scroll_bar(g);
  draw_horizontal_scroll_bar(g);
  // The sonar scope: a white disc inside the red range ring.
  select_scope(g);
  scr.draw_circle(kScopeX, kScopeY, kSonarRange, kRed);
  scr.paint(kScopeX, kScopeY, kWhite, kRed);
  scr.draw_circle(kScopeX, kScopeY, 445, kRed);
  scr.draw_circle(kScopeX, kScopeY, 5, kRed);
  setup_command_menu(g);
  draw_command_menu(g);
  // The default orders in reverse video, and taken as the orders.
  scr.set_text_color(kTextWhiteReverse);
  for (int row = 1; row <= 4; ++row) g.print_at(19 + row, 68, s.menu(row, 3));
  scr.set_text_color(kTextWhite);
  for (int row = 1; row <= 4; ++row) s.chosen(row) = s.menu(row, 3);
  // Seeded by the seconds only: 60 possible battles.
  const std::string clock = scr.clock_text();
  scr.randomize(std::stoi(clock.substr(clock.size() - 2)));
  // The U-boats' positions, drawn in this order: x1, x2, y1, y2; their
  // tracks start where they are.
  const float x1 = INT(scr.rnd() * 2100) - 500;
  const float x2 = INT(scr.rnd() * 2100) - 500;
  const float y1 = INT(scr.rnd() * 1800) - 450;
  const float y2 = INT(scr.rnd() * 1800) - 450;
  start_track(s, 1, x1, y1);
  start_track(s, 2, x2, y2);
  // Then the depths, then (below) the headings: eight draws in all.
  s.uboat_depth(1) = INT(scr.rnd() * 100);
  s.uboat_depth(2) = INT(scr.rnd() * 100);
  s.uboat_hp(1) = 5;
  s.uboat_hp(2) = 5;
  s.charges_left = 100;
  s.destroyer_heading = 0;
  s.destroyer_speed = 15;
  s.hedgehogs_left = 10;
  s.uboat_heading(1) = INT(scr.rnd() * 360 - 180);
  s.uboat_heading(2) = INT(scr.rnd() * 360 - 180);
  s.uboat_speed(1) = 6;
  s.uboat_speed(2) = 6;
  // Later drawing goes to the plot.
  select_plot(g, kSea, kRed);
  // The destroyer starts in the middle of the first page, its whole track
  // on that point.
  start_track(s, 3, 600, 470);
  for (int i = 1; i <= 5; ++i) {
    s.outline_x(i, 1) = s.ship_x(3, 1) + kOutlineDx[i];
    s.outline_y(i, 1) = s.ship_y(3, 1) + kOutlineDy[i];
  }
  // A red hull with a green outline, bow up.
  for (int i = 1; i <= 5; ++i) {
    const int j = i % 5 + 1;
    scr.draw_line(s.outline_x(i, 1), s.outline_y(i, 1), s.outline_x(j, 1), s.outline_y(j, 1),
                  kGreen);
  }
  scr.paint(s.ship_x(3, 1), s.ship_y(3, 1), kRed, kGreen);
  // The outline as drawn, for the first move to erase.
  for (int i = 1; i <= 5; ++i) {
    s.outline_x(i, 2) = s.outline_x(i, 1);
    s.outline_y(i, 2) = s.outline_y(i, 1);
  }
}

}  // namespace escort
