// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "uboat/torpedoes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "fake_host.h"

namespace escort {
namespace {

constexpr std::uint32_t kMul = 16598013, kAdd = 12820163, kMask = 0xFFFFFF;
constexpr float kFar = 5000;  // far from every path of these cases

// The generator state whose next draw is `next` (the LCG run backwards).
std::uint32_t state_before(std::uint32_t next) {
  std::uint64_t inv = kMul;
  for (int i = 0; i < 5; ++i) inv = (inv * (2 - kMul * inv)) & kMask;
  return static_cast<std::uint32_t>((((next - kAdd) & kMask) * inv) & kMask);
}

std::uint32_t after_one_draw(std::uint32_t state) {
  return static_cast<std::uint32_t>((std::uint64_t{state} * kMul + kAdd) & kMask);
}

class TorpedoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s = GameState{};
    scr.init_screen();
    s.wait_factor = 0;
    s.torpedo_hit_radius = 5;
    for (int k = 1; k <= 2; ++k) {
      s.torpedo_step(k) = 1;
      s.uboat_hp(k) = 5;
    }
    scr.set_window(0, 0, 1134, 900);
    scr.set_view(2, 70, 380, 370, 1, 2);
    hull_far_away();
    s.ship_x(3, 1) = kFar;
    s.ship_y(3, 1) = kFar;
    s.decoy_x = -kFar;
    s.decoy_y = -kFar;
  }

  // The destroyer as set up: (600, 470), heading 0, stern corners (604, 495)
  // and (595, 495).
  void destroyer_as_set_up() {
    s.ship_x(3, 1) = 600;
    s.ship_y(3, 1) = 470;
    s.outline_x(3, 1) = 604;
    s.outline_y(3, 1) = 495;
    s.outline_x(4, 1) = 595;
    s.outline_y(4, 1) = 495;
  }

  void hull_far_away() {
    for (int h = 1; h <= 11; ++h) {
      s.hull_x(h) = kFar + 100;
      s.hull_y(h) = kFar + 100 * h;
    }
  }

  // Makes the next rnd return about q.
  void next_draw(double q) { scr.set_random_state(state_before(std::uint32_t(q * 16777216))); }

  // A salvo of U-boat k already running, its last point (index step - 1) at
  // the given spot for every torpedo, all headed as given.
  void running_salvo(int k, int size, float step, float x, float y, float heading) {
    s.torpedo_fired(k) = 1;
    s.torpedo_step(k) = step;
    s.salvo_size(k) = static_cast<std::int16_t>(size);
    for (int n = 1; n <= 4; ++n) {
      float t = k == 1 ? n : n + 4;
      s.torpedo_x(t, step - 1) = x;
      s.torpedo_y(t, step - 1) = y;
      s.torpedo_range(t, step - 1) = 10000;
      s.torpedo_heading(k, n) = heading;
      s.torpedo_recede(k, n) = 0;
      s.torpedo_out(k, n) = n > size ? 1 : 0;
    }
  }

  // Pixel of a world point on the page-0 plot (3 m per pixel).
  std::uint8_t plot_pixel(float wx, float wy) const {
    return scr.pixel(2 + static_cast<int>(wx / 3 + 0.5f), 70 + static_cast<int>(wy / 3 + 0.5f));
  }

  testing::FakeHost host;
  Screen scr{host};
  Game g{scr};
  GameState& s = g.s;
};

// --- Fire test ---------------------------------------------------------------

TEST_F(TorpedoTest, FireTestBounds) {
  struct Case {
    const char* name;
    float range, bearing, heading, hp;
    bool fires;
  } cases[] = {
      {"nearest range", 250, 0, 0, 5, true},
      {"farthest range", 2200, 0, 0, 5, true},
      {"too near", 249, 0, 0, 5, false},
      {"too far", 2201, 0, 0, 5, false},
      {"30 degrees off", 1000, 30, 0, 5, true},
      {"30 degrees off the other way", 1000, -40, -10, 5, true},
      {"31 degrees off", 1000, 0, 31, 5, false},
      {"unwrapped difference 358", 1000, -179, 179, 5, false},
      {"damaged", 1000, 0, 0, 1, true},
      {"sunk", 1000, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SetUp();
    s.torpedo_fired(1) = 0;
    s.torpedo_step(1) = 1;
    s.uboat_range(1) = c.range;
    s.uboat_bearing(1) = c.bearing;
    s.uboat_heading(1) = c.heading;
    s.uboat_hp(1) = c.hp;
    torpedo_phase(g, 1);
    EXPECT_EQ(s.torpedo_fired(1), c.fires ? 1 : 0) << c.name;
    // A launch is followed by the first run step in the same phase.
    EXPECT_EQ(s.torpedo_step(1), c.fires ? 3 : 1) << c.name;
  }
}

TEST_F(TorpedoTest, RunningSalvoIsNotFiredAgain) {
  running_salvo(1, 2, 5, 0, 0, 90);
  s.torpedo_recede(1, 1) = 3;
  s.uboat_range(1) = 1000;
  torpedo_phase(g, 1);
  EXPECT_EQ(s.torpedo_step(1), 6);
  EXPECT_EQ(s.salvo_size(1), 2);
  EXPECT_EQ(s.torpedo_recede(1, 1), 3);  // not reset by a second launch
}

TEST_F(TorpedoTest, SunkBoatsSalvoRunsOn) {
  running_salvo(2, 2, 7, 100, 100, 90);
  s.uboat_hp(2) = 0;
  torpedo_phase(g, 2);
  EXPECT_EQ(s.torpedo_step(2), 8);
  EXPECT_EQ(s.torpedo_x(5, 7), 140);
}

// --- Launch ------------------------------------------------------------------

TEST_F(TorpedoTest, SalvoSizeFromTheDraw) {
  struct Case {
    int r, size;
  } cases[] = {{0, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 3}, {7, 4}, {9, 4}};
  for (const Case& c : cases) {
    SetUp();
    s.ship_x(2, 1) = 300;
    s.ship_y(2, 1) = 400;
    s.uboat_range(2) = 777;
    for (int n = 1; n <= 4; ++n) {
      s.torpedo_recede(2, n) = 9;
      s.torpedo_out(2, n) = 1;
      for (int p = 1; p <= 30; ++p) s.torpedo_range(n + 4, p) = 55;
    }
    s.torpedo_end_step(2) = 42;
    next_draw((c.r + 0.5) / 10);
    launch_salvo(g, 2);
    EXPECT_EQ(s.salvo_size(2), c.size) << c.r;
    EXPECT_EQ(s.torpedo_fired(2), 1);
    EXPECT_EQ(s.torpedo_step(2), 2);
    EXPECT_EQ(s.torpedo_end_step(2), 0);
    for (int n = 1; n <= 4; ++n) {
      const bool in = n <= c.size;
      EXPECT_EQ(s.torpedo_out(2, n), in ? 0 : 1) << c.r << " torpedo " << n;
      EXPECT_EQ(s.torpedo_recede(2, n), 0);
      EXPECT_EQ(s.torpedo_range(n + 4, 1), in ? 777 : 0) << c.r << " torpedo " << n;
      EXPECT_EQ(s.torpedo_range(n + 4, 30), 0);
      if (in) {
        EXPECT_EQ(s.torpedo_x(n + 4, 1), 300);
        EXPECT_EQ(s.torpedo_y(n + 4, 1), 400);
      }
    }
  }
}

TEST_F(TorpedoTest, LaunchWarnsWithThreeBeepsAndTwoPauses) {
  launch_salvo(g, 1);
  EXPECT_EQ(scr.stats().beeps, 3);
  EXPECT_EQ(scr.stats().pause_counts, 600);
  // Both warnings are blanked again before the run step.
  for (int c = 1; c <= 40; ++c) EXPECT_EQ(scr.cell(1, c).byte, ' ') << c;
  for (int c = 1; c <= 32; ++c) EXPECT_EQ(scr.cell(3, c).byte, ' ') << c;
  EXPECT_EQ(scr.text_color(), 7);
}

TEST_F(TorpedoTest, FanIsLopsidedAndNotNormalised) {
  s.uboat_heading(1) = 170;
  s.ship_x(1, 1) = 500;
  s.ship_y(1, 1) = 500;
  next_draw(0.95);  // four torpedoes
  launch_salvo(g, 1);
  const float headings[] = {170, 150, 190, 210};
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(s.torpedo_heading(1, n), headings[n - 1]) << n;

  run_salvo(g, 1);
  // INT(SIN(h) * 40) and -INT(COS(h) * 40) in single precision; 210 is used
  // as it stands (at -150 the x move would floor to -21).
  const float dx[] = {6, 20, -7, -20}, dy[] = {40, 35, 40, 35};
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(s.torpedo_x(n, 2), 500 + dx[n - 1]) << n;
    EXPECT_EQ(s.torpedo_y(n, 2), 500 + dy[n - 1]) << n;
  }
  EXPECT_EQ(s.torpedo_step(1), 3);
}

// --- Steering ------------------------------------------------------------------

TEST_F(TorpedoTest, SingleTorpedoTurnsAtMost15DegreesWithoutWrapping) {
  struct Case {
    const char* name;
    float heading, target_x, target_y, turned;
  } cases[] = {
      {"within reach", 80, 1000, 0, 90},
      {"limited to the right", 0, 1000, 0, 15},
      {"limited to the left", 100, 0, -1000, 85},
      // -175 lies 15 degrees to the right of 170, but the plain numbers say left.
      {"170 toward -175", 170, -87, 1000, 155},
      {"170 toward due south", 170, 0, 1000, 155},
  };
  for (const Case& c : cases) {
    SetUp();
    running_salvo(1, 1, 2, 0, 0, c.heading);
    s.ship_x(3, 1) = c.target_x;
    s.ship_y(3, 1) = c.target_y;
    run_salvo(g, 1);
    EXPECT_EQ(s.torpedo_heading(1, 1), c.turned) << c.name;
  }
}

TEST_F(TorpedoTest, DecoyOrDestroyerByTheDraw) {
  // From (0, 0) at heading 90 the destroyer lies due east (keeps 90) and the
  // decoy due north (the turn is limited to 75).
  struct Case {
    const char* name;
    float defense, speed, q, heading;
  } cases[] = {
      {"21 knots never takes the decoy", 1, 21, 0.999, 90},
      {"below 9 knots always takes the decoy", 1, 7, 0.001, 75},
      {"15 knots, draw above one half", 1, 15, 0.6, 75},
      {"15 knots, draw below one half", 1, 15, 0.4, 90},
      {"15 knots, a draw of exactly one half is not above it", 1, 15, 0.5, 90},
      {"no decoy out", 0, 7, 0.001, 90},
  };
  for (const Case& c : cases) {
    SetUp();
    running_salvo(1, 1, 2, 0, 0, 90);
    s.ship_x(3, 1) = 1000;
    s.ship_y(3, 1) = 0;
    s.decoy_x = 0;
    s.decoy_y = -1000;
    s.defense_active = c.defense;
    s.destroyer_speed = c.speed;
    next_draw(c.q);
    run_salvo(g, 1);
    EXPECT_EQ(s.torpedo_heading(1, 1), c.heading) << c.name;
  }
}

TEST_F(TorpedoTest, OneDrawPerStepOnlyForASingleTorpedo) {
  for (int size : {1, 2, 4}) {
    SetUp();
    running_salvo(1, size, 2, 0, 0, 90);
    const std::uint32_t before = scr.random_state();
    run_salvo(g, 1);
    EXPECT_EQ(scr.random_state(), size == 1 ? after_one_draw(before) : before) << size;
  }
}

// --- Hull and decoy tests ------------------------------------------------------

// The torpedo runs north from (0, 40) to (0, 0); one hull point lies `gap`
// metres north of the new position, the others far away.
TEST_F(TorpedoTest, HitLimitsOnFlooredDistances) {
  struct Case {
    int h;
    float gap;
    bool hits;
  } cases[] = {
      {11, 2.9f, true},                    // distance 2 against the bow's 2.5
      {11, 3.0f, false}, {3, 5.9f, true},  // distance 5 against 5
      {3, 6.0f, false},  {1, 5.9f, true}, {10, 5.9f, true},
  };
  for (const Case& c : cases) {
    SetUp();
    running_salvo(1, 2, 2, 0, 40, 0);
    s.torpedo_x(2, 1) = 500;  // the second torpedo passes far off
    s.hull_x(c.h) = 0;
    s.hull_y(c.h) = -c.gap;
    if (c.hits) {
      EXPECT_THROW(run_salvo(g, 1), BattleOver) << c.h << " " << c.gap;
      EXPECT_EQ(s.destroyer_sunk, 1);
    } else {
      EXPECT_NO_THROW(run_salvo(g, 1)) << c.h << " " << c.gap;
    }
  }
}

TEST_F(TorpedoTest, PathPointsBetweenTheTwoPositionsHit) {
  // Point 3 of the six lies at (0, 20); the previous position (0, 40) is not
  // a path point.
  hull_far_away();
  running_salvo(1, 2, 2, 0, 40, 0);
  s.torpedo_x(2, 1) = 500;
  s.hull_x(5) = 4;
  s.hull_y(5) = 20;
  EXPECT_THROW(run_salvo(g, 1), BattleOver);

  SetUp();
  running_salvo(1, 2, 2, 0, 40, 0);
  s.torpedo_x(2, 1) = 500;
  s.hull_x(5) = 0;
  s.hull_y(5) = 46;
  EXPECT_NO_THROW(run_salvo(g, 1));
}

TEST_F(TorpedoTest, TorpedoOutOfPlayStillHits) {
  running_salvo(1, 2, 2, 500, 40, 0);
  s.torpedo_out(1, 2) = 1;
  s.torpedo_recede(1, 2) = 12;
  s.torpedo_x(2, 1) = 0;
  s.hull_x(4) = 0;
  s.hull_y(4) = -2;
  EXPECT_THROW(run_salvo(g, 1), BattleOver);
}

TEST_F(TorpedoTest, DecoyCatchesAtTenMetres) {
  for (float gap : {10.0f, 10.9f, 11.0f}) {
    SetUp();
    running_salvo(1, 1, 2, 0, 40, 0);
    s.ship_x(3, 1) = 0;
    s.ship_y(3, 1) = -500;
    s.decoy_x = 0;
    s.decoy_y = -gap;
    s.defense_active = 1;
    s.destroyer_speed = 7;
    s.charge_fuse = 4;  // depth charges sinking
    const bool caught = gap < 11;
    const auto paused = scr.stats().pause_counts;
    run_salvo(g, 1);
    EXPECT_EQ(s.defense_active, caught ? 0 : 1) << gap;
    if (caught) {
      EXPECT_EQ(s.sonar_blind, 1);
      EXPECT_EQ(s.attack_busy, 1);
      EXPECT_EQ(s.charges_pending, 1);
      EXPECT_EQ(s.charge_timer, 0);
      EXPECT_EQ(s.charge_fuse, 0);
      // The only torpedo is out of play: the miss follows in the same step.
      EXPECT_EQ(s.torpedo_fired(1), 0);
      EXPECT_EQ(s.torpedo_step(1), 1);
      // Approach warning 300, explosion 10 x 200 + 500 + 10 x 200, miss 1000.
      EXPECT_EQ(scr.stats().pause_counts - paused, 5800);
    } else {
      EXPECT_EQ(s.torpedo_out(1, 1), 0);
      EXPECT_EQ(s.torpedo_step(1), 3);
      EXPECT_EQ(s.charge_fuse, 4);
    }
  }
}

TEST_F(TorpedoTest, NoDecoyTestForASpread) {
  running_salvo(1, 2, 2, 0, 40, 0);
  s.decoy_x = 0;
  s.decoy_y = -5;
  s.defense_active = 1;
  run_salvo(g, 1);
  EXPECT_EQ(s.defense_active, 1);
  EXPECT_EQ(s.torpedo_out(1, 1), 0);
}

TEST_F(TorpedoTest, HullIsTestedRightAfterTheDecoyExplodes) {
  running_salvo(1, 1, 2, 0, 40, 0);
  s.ship_x(3, 1) = 0;
  s.ship_y(3, 1) = -500;
  s.decoy_x = 0;
  s.decoy_y = -8;
  s.defense_active = 1;
  s.destroyer_speed = 7;
  s.hull_x(2) = 0;
  s.hull_y(2) = -3;
  EXPECT_THROW(run_salvo(g, 1), BattleOver);
  EXPECT_EQ(s.charges_pending, 1);
  EXPECT_EQ(s.destroyer_sunk, 1);
}

// --- Recede count and step limit --------------------------------------------

TEST_F(TorpedoTest, RecedeCountIsCumulative) {
  struct Case {
    const char* name;
    float destroyer_y;  // north of the torpedoes: closing; south: receding
    float recede_before, recede_after;
    int out_after;
  } cases[] = {
      {"ninth recede", 3000, 8, 9, 0},
      {"tenth recede", 3000, 9, 10, 1},
      {"closing again keeps the count", -3000, 9, 9, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    running_salvo(1, 4, 4, 100, 100, 0);
    for (int n = 1; n <= 4; ++n) s.torpedo_x(n, 3) = 100 + 50 * n;
    s.ship_x(3, 1) = 200;
    s.ship_y(3, 1) = c.destroyer_y;
    for (int n = 1; n <= 4; ++n) s.torpedo_range(n, 3) = std::abs(c.destroyer_y - 100);
    s.torpedo_recede(1, 1) = c.recede_before;
    run_salvo(g, 1);
    EXPECT_EQ(s.torpedo_recede(1, 1), c.recede_after) << c.name;
    EXPECT_EQ(s.torpedo_out(1, 1), c.out_after) << c.name;
    EXPECT_EQ(s.torpedo_step(1), 5) << c.name;
  }
}

TEST_F(TorpedoTest, LastTorpedoOutEndsTheSalvoInTheSameStep) {
  running_salvo(2, 3, 12, 100, 100, 0);
  s.ship_x(3, 1) = 100;
  s.ship_y(3, 1) = 2000;
  for (int n = 1; n <= 3; ++n) s.torpedo_range(n + 4, 11) = 1900;
  s.torpedo_out(2, 1) = s.torpedo_out(2, 2) = 1;
  s.torpedo_recede(2, 2) = 4;  // out of play, still counting
  s.torpedo_recede(2, 3) = 9;
  run_salvo(g, 2);
  EXPECT_EQ(s.torpedo_recede(2, 2), 5);
  EXPECT_EQ(s.torpedo_out(2, 3), 1);
  EXPECT_EQ(s.torpedo_fired(2), 0);
  EXPECT_EQ(s.torpedo_step(2), 1);
  EXPECT_EQ(s.torpedo_end_step(2), 0);
  EXPECT_EQ(scr.stats().beeps, 1);
}

TEST_F(TorpedoTest, StepLimitEndsTheRunBeforeAnyMove) {
  running_salvo(1, 2, 60, 0, 0, 90);
  for (int n = 1; n <= 2; ++n) {
    s.torpedo_x(n, 60) = 12345;
    for (int p = 1; p <= 59; ++p) {
      s.torpedo_x(n, p) = 100 + 10 * (p - 1);
      s.torpedo_y(n, p) = 300 + 60 * n;
    }
  }
  for (int p = 2; p <= 59; ++p)
    scr.draw_line(s.torpedo_x(1, p), s.torpedo_y(1, p), s.torpedo_x(1, p - 1),
                  s.torpedo_y(1, p - 1), 4);
  scr.draw_circle(s.torpedo_x(1, 59), s.torpedo_y(1, 59), 3, 4);
  ASSERT_EQ(plot_pixel(400, 360), 4);
  // In reach and on target, but the salvo that just ended blocks a launch.
  s.uboat_range(1) = 1000;
  torpedo_phase(g, 1);
  EXPECT_EQ(s.torpedo_x(1, 60), 12345);
  EXPECT_EQ(s.torpedo_fired(1), 0);
  EXPECT_EQ(s.torpedo_step(1), 1);
  EXPECT_EQ(s.torpedo_end_step(1), 0);
  EXPECT_EQ(scr.stats().pause_counts, 1000);  // the miss only, no approach warning
  for (float x : {105.0f, 400.0f, 680.0f}) EXPECT_EQ(plot_pixel(x, 360), 1) << x;
  EXPECT_EQ(plot_pixel(683, 360), 1);  // the head ring at point 59

  // The next turn may fire again.
  torpedo_phase(g, 1);
  EXPECT_EQ(s.torpedo_fired(1), 1);
}

TEST_F(TorpedoTest, RunDrawsTrackAndMovesTheHead) {
  running_salvo(1, 2, 2, 300, 300, 90);
  s.torpedo_y(2, 1) = 600;
  scr.draw_circle(300, 300, 3, 4);
  run_salvo(g, 1);
  EXPECT_EQ(plot_pixel(320, 300), 4);  // the track segment
  EXPECT_EQ(plot_pixel(343, 300), 4);  // the new head ring, 1 pixel out
  EXPECT_EQ(plot_pixel(297, 300), 1);  // the old head ring is erased
  EXPECT_EQ(scr.stats().pause_counts, 300);
}

// --- Hull points and decoy ----------------------------------------------------

TEST_F(TorpedoTest, HullPointsAndDecoyOfTheStartPosition) {
  destroyer_as_set_up();
  s.defense_active = 1;
  s.decoy_drawn_x = 300;
  s.decoy_drawn_y = 300;
  scr.draw_circle(300, 300, 5, 3);
  update_hull_points(g);

  EXPECT_NEAR(s.hull_x(1), 599.6f, 1e-3f);
  EXPECT_FLOAT_EQ(s.hull_y(1), 490);
  EXPECT_FLOAT_EQ(s.hull_x(5), 600);
  EXPECT_FLOAT_EQ(s.hull_y(5), 470);
  EXPECT_NEAR(s.hull_x(11), 600.6f, 1e-3f);
  EXPECT_FLOAT_EQ(s.hull_y(11), 440);
  EXPECT_FLOAT_EQ(s.decoy_x, 598.5f);
  EXPECT_FLOAT_EQ(s.decoy_y, 545);
  EXPECT_EQ(s.decoy_drawn_x, s.decoy_x);
  EXPECT_EQ(s.decoy_drawn_y, s.decoy_y);
  EXPECT_EQ(plot_pixel(306, 300), 1);     // the old mark is erased
  EXPECT_EQ(plot_pixel(604.5f, 545), 3);  // the new mark, 2 pixels out
}

TEST_F(TorpedoTest, NoDecoyWithoutTheDefenceOrder) {
  destroyer_as_set_up();
  s.decoy_x = 1;
  s.decoy_y = 2;
  update_hull_points(g);
  EXPECT_EQ(s.decoy_x, 1);
  EXPECT_EQ(s.decoy_y, 2);
  EXPECT_FLOAT_EQ(s.hull_y(11), 440);
}

}  // namespace
}  // namespace escort
