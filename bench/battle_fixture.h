// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// A battle ready to run turns, shared by the benchmarks.
#pragma once

#include <cstdint>
#include <optional>

#include "game/game_state.h"
#include "screen/host.h"
#include "screen/screen.h"
#include "screen/text_codec.h"
#include "shell/battle_setup.h"

namespace escort::bench {

// A player who answers every question with Return at once.
class ReturnHost : public Host {
 public:
  void present(const Screen&) override {}
  std::optional<Key> take_key(const Screen&, int) override { return Key{KeyCode::Return, 0}; }
  void flush_keys() override {}
  void wait_us(std::int64_t) override {}
  void bell() override {}
  LocalTime local_time() override { return {12, 34, 56, 0}; }
};

// A battle as the briefing leaves it and the set-up builds it, pauses off,
// marks shown, both U-boats inside sonar range so that the echoes are drawn,
// and the rudder held to port so that the destroyer circles on the plot.
struct Battle {
  ReturnHost host;
  Screen screen{host};
  Game g{screen};

  Battle() {
    screen.init_screen();
    start();
  }

  void start() {
    auto& s = g.s;
    s = GameState{};
    apply_defaults_and_resets(s);
    s.wait_factor = 0;
    s.uboat_color = 2;
    s.position_label = "表示する"_sj;
    screen.set_window(0, 0, 639, 399);
    screen.set_view(0, 0, 639, 399, -1, -1);
    screen.clear_screen();
    setup_battle(g);
    for (int t = 1; t <= 10; ++t) {
      s.ship_x(1, t) = 450, s.ship_y(1, t) = 300;
      s.ship_x(2, t) = 800, s.ship_y(2, t) = 600;
    }
    // The cursor stands on "左舵", so every Return keeps the turn.
    s.cursor_row = 1;
    s.cursor_col = 2;
    s.order_col(1) = 2;
    s.chosen(1) = s.menu(1, 2);
  }
};

}  // namespace escort::bench
