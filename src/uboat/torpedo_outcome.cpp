// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "uboat/torpedo_outcome.h"

#include <string>

#include "game/battle.h"
#include "screen/colours.h"
#include "screen/text_codec.h"

namespace escort {

namespace {

// Both U-boats go back to idle; a salvo still running is never resolved.
void reset_torpedo_state(GameState& s) {
  for (int k = 1; k <= 2; ++k) {
    s.torpedo_end_step(k) = 0;
    s.torpedo_step(k) = 1;
    s.torpedo_fired(k) = 0;
  }
}

}  // namespace

// The destroyer is sunk: the explosion, the crew abandoning ship, and the end
// of the battle.
[[noreturn]] void torpedo_hit(Game& g) {
  GameState& s = g.s;
  // Nothing in the scene changes what the battle stores.
  decide_battle(g);
  g.beep_three_times();
  g.scr.clear_text();
  for (int c = 1; c <= 31; c += 2) {
    const float fc = static_cast<float>(c);
    g.scr.draw_circle(s.ship_x(3, 1), s.ship_y(3, 1), 3 * fc, kRed);
    g.scr.paint(s.ship_x(3, 1) + fc - 1, s.ship_y(3, 1), kGreen, kRed);
    g.pause(300);
  }
  g.scr.set_text_color(kTextBlack);
  g.print_at(1, 1, "ズシ～～～～～～ン ！！！"_sj);
  g.pause(1000);
  g.print_at(2, 1, "魚雷命中！！！"_sj);
  g.pause(1000);
  g.print_at(2, 16, "魚雷命中！！！"_sj);
  g.pause(1000);
  g.print_at(3, 1, "総員退艦！！！"_sj);
  g.pause(1000);
  g.print_at(3, 16, "総員退艦！！！"_sj);
  g.pause(3000);
  g.print_at(4, 1, "★★★★★  駆逐艦沈没！！！  ★★★★★"_sj);
  reset_torpedo_state(s);
  g.pause(2000);
  for (int row = 1; row <= 4; ++row) g.print_at(row, 1, std::string(40, ' '));
  s.destroyer_sunk = 1;
  g.scr.set_text_color(kTextWhite);
  goto_end_battle(g);
}

// U-boat k's salvo has missed: the message, then its tracks are erased.
void torpedo_missed(Game& g, int k) {
  GameState& s = g.s;
  const float e = s.torpedo_end_step(k);
  g.scr.beep();
  g.scr.set_text_color(kTextBlack);
  g.print_at(1, 1, "☆☆☆☆☆　魚雷ははずれました　☆☆☆☆☆"_sj);
  g.scr.set_text_color(kTextWhite);
  g.pause(1000);
  // Drawn over in the sea colour, so whatever crosses a track gets a gap.
  for (int n = 1; n <= s.salvo_size(k); ++n) {
    s.slot = k == 1 ? n : n + 4;
    for (float p = 2; p <= e; ++p) {
      g.scr.draw_line(s.torpedo_x(s.slot, p), s.torpedo_y(s.slot, p), s.torpedo_x(s.slot, p - 1),
                      s.torpedo_y(s.slot, p - 1), kSea);
    }
    g.scr.draw_circle(s.torpedo_x(s.slot, e), s.torpedo_y(s.slot, e), 3, kSea);
  }
  g.print_at(1, 1, std::string(42, ' '));
  s.torpedo_fired(k) = 0;
  s.torpedo_step(k) = 1;
  s.torpedo_end_step(k) = 0;
}

}  // namespace escort
