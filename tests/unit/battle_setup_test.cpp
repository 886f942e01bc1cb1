// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "shell/battle_setup.h"

#include <gtest/gtest.h>

#include "fake_host.h"
#include "screen/text_codec.h"

namespace escort {
namespace {

using testing::FakeHost;

// A battle set up at a given clock second, next to a second screen seeded
// the same way that hands out the draws the set-up should have taken.
struct BattleSetup : ::testing::Test {
  FakeHost host;
  Screen screen{host};
  Game g{screen};
  FakeHost ref_host;
  Screen ref{ref_host};

  void set_up_at(int second) {
    host.time.second = second;
    screen.init_screen();
    setup_battle(g);
    ref.randomize(second);
  }
};

// x of U-boat 1, x of U-boat 2, y of 1, y of 2, depth 1, depth 2, heading 1,
// heading 2: a swap of any two moves a U-boat.
TEST_F(BattleSetup, EightDrawsInOrder) {
  for (int second : {0, 7, 27, 59}) {
    set_up_at(second);
    const float x1 = INT(ref.rnd() * 2100) - 500;
    const float x2 = INT(ref.rnd() * 2100) - 500;
    const float y1 = INT(ref.rnd() * 1800) - 450;
    const float y2 = INT(ref.rnd() * 1800) - 450;
    const float d1 = INT(ref.rnd() * 100);
    const float d2 = INT(ref.rnd() * 100);
    const float h1 = INT(ref.rnd() * 360 - 180);
    const float h2 = INT(ref.rnd() * 360 - 180);
    SCOPED_TRACE(second);
    EXPECT_EQ(g.s.ship_x(1, 1), x1);
    EXPECT_EQ(g.s.ship_x(2, 1), x2);
    EXPECT_EQ(g.s.ship_y(1, 1), y1);
    EXPECT_EQ(g.s.ship_y(2, 1), y2);
    EXPECT_EQ(g.s.uboat_depth(1), d1);
    EXPECT_EQ(g.s.uboat_depth(2), d2);
    EXPECT_EQ(g.s.uboat_heading(1), h1);
    EXPECT_EQ(g.s.uboat_heading(2), h2);
    // No draw beyond the eight.
    EXPECT_EQ(screen.random_state(), ref.random_state());
  }
}

TEST_F(BattleSetup, TracksStartAtTheStartPositions) {
  set_up_at(42);
  for (int t = 2; t <= 10; ++t) {
    for (int k = 1; k <= 2; ++k) {
      EXPECT_EQ(g.s.ship_x(k, t), g.s.ship_x(k, 1)) << k << "," << t;
      EXPECT_EQ(g.s.ship_y(k, t), g.s.ship_y(k, 1)) << k << "," << t;
    }
  }
  for (int t = 1; t <= 10; ++t) {
    EXPECT_EQ(g.s.ship_x(3, t), 600) << t;
    EXPECT_EQ(g.s.ship_y(3, t), 470) << t;
  }
}

// The bow up, both columns alike so that the first step erases what was drawn.
TEST_F(BattleSetup, DestroyerOutlineBowUp) {
  set_up_at(0);
  const float x[6] = {0, 600, 604, 604, 595, 595};
  const float y[6] = {0, 435, 446, 495, 495, 446};
  for (int i = 1; i <= 5; ++i) {
    for (int c = 1; c <= 2; ++c) {
      EXPECT_EQ(g.s.outline_x(i, c), x[i]) << i << "," << c;
      EXPECT_EQ(g.s.outline_y(i, c), y[i]) << i << "," << c;
    }
  }
}

}  // namespace
}  // namespace escort
