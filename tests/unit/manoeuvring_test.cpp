// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "uboat/manoeuvring.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "display/battle_display.h"
#include "fake_host.h"

namespace escort {
namespace {

using testing::FakeHost;

// Two U-boats on the first page of the plot; U-boat 2 sunk unless a test
// wants it, so that only U-boat 1 draws random numbers.
struct Manoeuvring : ::testing::Test {
  FakeHost host;
  Screen screen{host};
  Game g{screen};

  void SetUp() override {
    screen.init_screen();
    g.s.plot_x2 = 1134;
    g.s.plot_y2 = 900;
    select_plot(g, 1, 2);
    g.s.uboat_color = 2;
    place(1, 300, 300);
    place(2, 800, 600);
    g.s.uboat_hp(1) = 5;
    g.s.uboat_hp(2) = 0;
    g.s.uboat_speed(1) = 6;
    g.s.uboat_depth(1) = 50;
  }

  void place(int k, float x, float y) {
    for (int t = 1; t <= 10; ++t) {
      g.s.ship_x(k, t) = x;
      g.s.ship_y(k, t) = y;
    }
  }

  // Sets the generator so that the next three draws of INT(RND * 10) are
  // the course, speed and depth draws wanted.
  void next_draws(int course, int speed, int depth) {
    for (std::uint32_t state = 0; state < (1u << 24); ++state) {
      screen.set_random_state(state);
      if (INT(screen.rnd() * 10) != course) continue;
      if (INT(screen.rnd() * 10) != speed) continue;
      if (INT(screen.rnd() * 10) != depth) continue;
      screen.set_random_state(state);
      return;
    }
    FAIL() << "no generator state gives these draws";
  }

  // Screen pixel of a world point on the page-0 plot (3 m per pixel).
  std::uint8_t plot_pixel(float wx, float wy) {
    return screen.pixel(2 + static_cast<int>(wx / 3), 70 + static_cast<int>(wy / 3));
  }
};

constexpr int kKeep = 7;  // a draw of 6..9 changes nothing

// A start heading is any whole degree, so one past either limit occurs.
TEST_F(Manoeuvring, HeadingTurnsThirtyAndIsNormalisedOnce) {
  struct Case {
    float before;
    int course;
    float after;
  } cases[] = {
      {-150, 0, -180}, {180, 4, -150}, {-180, 1, 150},      {170, 3, -160}, {-170, 2, 160},
      {40, 2, 10},     {40, 5, 70},    {-180, kKeep, -180}, {-151, 0, 179}, {151, 3, -179},
  };
  for (const auto& c : cases) {
    g.s.uboat_heading(1) = c.before;
    next_draws(c.course, kKeep, kKeep);
    move_uboats(g);
    EXPECT_EQ(g.s.uboat_heading(1), c.after) << c.before << " with draw " << c.course;
  }
}

TEST_F(Manoeuvring, SpeedStepsByTwoWithinFourToEight) {
  struct Case {
    float before;
    int draw;
    float after;
  } cases[] = {{8, 5, 8}, {4, 0, 4}, {6, 3, 8}, {6, 2, 4}, {6, kKeep, 6}};
  for (const auto& c : cases) {
    g.s.uboat_speed(1) = c.before;
    next_draws(kKeep, c.draw, kKeep);
    move_uboats(g);
    EXPECT_EQ(g.s.uboat_speed(1), c.after) << c.before << " with draw " << c.draw;
  }
}

TEST_F(Manoeuvring, DepthFoldsBackAtTheBottomAndTheSurface) {
  struct Case {
    float depth, rate;
    int draw;
    float after_depth, after_rate;
  } cases[] = {
      {98, 0, 3, 93, 5},       // 103, then 93
      {96, 5, kKeep, 91, 5},   // 101: a start depth is any whole metre
      {2, 0, 0, -3 + 10, -5},  // -3, then 7
      {95, 5, kKeep, 100, 5},  // the rate is kept, not reset
      {100, 5, kKeep, 95, 5},  // and not reversed at the bottom
      {50, 0, kKeep, 50, 0},   // a rate of 0 holds the depth
      {0, -5, kKeep, 5, -5},
  };
  for (const auto& c : cases) {
    g.s.uboat_depth(1) = c.depth;
    g.s.depth_rate(1) = c.rate;
    next_draws(kKeep, kKeep, c.draw);
    move_uboats(g);
    EXPECT_EQ(g.s.uboat_depth(1), c.after_depth) << c.depth << " rate " << c.rate;
    EXPECT_EQ(g.s.depth_rate(1), c.after_rate) << c.depth << " rate " << c.rate;
  }
}

// Each component is floored on its own, and the degree factor is a hair
// small, so whole-number components come out one metre off to the west or
// south.
TEST_F(Manoeuvring, ComponentsAreFlooredOneByOne) {
  struct Case {
    float heading;
    float dx, dy;
  } cases[] = {
      {0, 0, -6}, {30, 2, -5}, {-30, -3, -5}, {90, 6, 0}, {-90, -6, 0}, {180, 0, 6}, {-180, -1, 6},
  };
  for (const auto& c : cases) {
    place(1, 300, 300);
    g.s.uboat_heading(1) = c.heading;
    next_draws(kKeep, kKeep, kKeep);
    move_uboats(g);
    EXPECT_EQ(g.s.ship_x(1, 1) - 300, c.dx) << "heading " << c.heading;
    EXPECT_EQ(g.s.ship_y(1, 1) - 300, c.dy) << "heading " << c.heading;
  }
}

TEST_F(Manoeuvring, HeadingMinus180DriftsWestEveryTurn) {
  g.s.uboat_heading(1) = -180;
  for (int turn = 0; turn < 5; ++turn) {
    next_draws(kKeep, kKeep, kKeep);
    move_uboats(g);
  }
  EXPECT_EQ(g.s.ship_x(1, 1), 295);
  EXPECT_EQ(g.s.ship_y(1, 1), 330);
}

TEST_F(Manoeuvring, SeaAreaHoldsThePositionNotTheHeading) {
  struct Case {
    float x, y, heading;
    float after_x, after_y;
  } cases[] = {
      {3900, 0, 90, 3900, 0},           {3898, 0, 90, 3900, 0},  {-2770, 0, -90, -2770, 0},
      {0, -2070, 0, 0, -2070},          {0, 2968, 180, 0, 2970}, {3900, 0, 30, 3900, -5},
      {-2770, 2970, -180, -2770, 2970},
  };
  for (const auto& c : cases) {
    place(1, c.x, c.y);
    g.s.uboat_heading(1) = c.heading;
    next_draws(kKeep, kKeep, kKeep);
    move_uboats(g);
    EXPECT_EQ(g.s.ship_x(1, 1), c.after_x) << c.x << "," << c.y << " heading " << c.heading;
    EXPECT_EQ(g.s.ship_y(1, 1), c.after_y) << c.x << "," << c.y << " heading " << c.heading;
    EXPECT_EQ(g.s.uboat_heading(1), c.heading);
  }
}

TEST_F(Manoeuvring, TrackShiftsNewestFirst) {
  g.s.uboat_heading(1) = 90;
  for (int turn = 0; turn < 3; ++turn) {
    next_draws(kKeep, kKeep, kKeep);
    move_uboats(g);
  }
  EXPECT_EQ(g.s.ship_x(1, 1), 318);
  EXPECT_EQ(g.s.ship_x(1, 2), 312);
  EXPECT_EQ(g.s.ship_x(1, 3), 306);
  EXPECT_EQ(g.s.ship_x(1, 4), 300);
  EXPECT_EQ(g.s.ship_x(1, 10), 300);
}

// U-boat 1 draws course, speed and depth before U-boat 2 draws its own; a
// sunk U-boat draws nothing and does not move.
TEST_F(Manoeuvring, DrawsAreTakenBoatByBoatAndNotBySunkBoats) {
  g.s.uboat_hp(2) = 5;
  g.s.uboat_speed(2) = 6;
  g.s.uboat_heading(1) = 0;
  g.s.uboat_heading(2) = 0;
  screen.set_random_state(12345);
  float draws[6];
  for (float& d : draws) d = INT(screen.rnd() * 10);
  const std::uint32_t after_six = screen.random_state();

  screen.set_random_state(12345);
  move_uboats(g);
  EXPECT_EQ(screen.random_state(), after_six);
  auto turned = [](float d) { return d <= 2 ? -30.0f : d <= 5 ? 30.0f : 0.0f; };
  EXPECT_EQ(g.s.uboat_heading(1), turned(draws[0]));
  EXPECT_EQ(g.s.uboat_heading(2), turned(draws[3]));

  g.s.uboat_hp(1) = 0;
  const float x1 = g.s.ship_x(1, 1), y1 = g.s.ship_y(1, 1), h1 = g.s.uboat_heading(1);
  screen.set_random_state(12345);
  screen.rnd();
  screen.rnd();
  screen.rnd();
  const std::uint32_t after_three = screen.random_state();
  screen.set_random_state(12345);
  move_uboats(g);
  EXPECT_EQ(screen.random_state(), after_three);
  EXPECT_EQ(g.s.ship_x(1, 1), x1);
  EXPECT_EQ(g.s.ship_y(1, 1), y1);
  EXPECT_EQ(g.s.uboat_heading(1), h1);
}

// With the marks shown, the ring goes where the U-boat is; while the sonar
// is blind it is not drawn, and the old one is erased all the same.
TEST_F(Manoeuvring, MarkIsHiddenWhileTheSonarIsBlind) {
  g.s.uboat_heading(1) = 90;
  next_draws(kKeep, kKeep, kKeep);
  move_uboats(g);  // now at (306, 300): pixel (104, 170), ring radius 2
  EXPECT_EQ(screen.pixel(106, 170), 2) << "ring east of the centre";
  EXPECT_EQ(screen.pixel(104, 170), 2) << "the dot at the centre";

  g.s.sonar_blind = 1;
  next_draws(kKeep, kKeep, kKeep);
  move_uboats(g);  // now at (312, 300): pixel (106, 170)
  EXPECT_EQ(screen.pixel(108, 170), 1) << "no new ring";
  EXPECT_EQ(screen.pixel(104, 170), 1) << "the trail is wiped";
  EXPECT_EQ(plot_pixel(306, 294), 1) << "the old ring is erased";
}

TEST_F(Manoeuvring, HiddenMarksAreDrawnInTheSeaColour) {
  g.s.uboat_color = 1;
  next_draws(kKeep, kKeep, kKeep);
  move_uboats(g);
  for (int x = 95; x <= 110; ++x)
    for (int y = 160; y <= 175; ++y) ASSERT_EQ(screen.pixel(x, y), 1) << x << "," << y;
}

}  // namespace
}  // namespace escort
