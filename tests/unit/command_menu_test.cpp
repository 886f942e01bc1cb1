#include "player/command_menu.h"

#include <gtest/gtest.h>

#include "fake_host.h"
#include "screen/text_codec.h"

namespace escort {
namespace {

using testing::FakeHost;

struct StandingOrders : ::testing::Test {
  FakeHost host;
  Screen screen{host};
  Game g{screen};
  void order(const char* rudder, const char* speed) {
    g.s.chosen(1) = sjis(rudder);
    g.s.chosen(2) = sjis(speed);
  }
};

TEST_F(StandingOrders, RudderTurnsFifteenDegreesAndWrapsOnlyAt195) {
  struct Case {
    const char* rudder;
    float before, after;
  } cases[] = {
      {"左舵", 0, -15},    {"右舵", 0, 15},    {"直進", 45, 45},     {"右舵", 180, -165},
      {"左舵", -180, 165}, {"右舵", 165, 180}, {"左舵", -165, -180}, {"直進", -180, -180},
  };
  for (const auto& c : cases) {
    order(c.rudder, "維持");
    g.s.destroyer_heading = c.before;
    apply_standing_orders(g);
    EXPECT_EQ(g.s.destroyer_heading, c.after) << c.rudder << " from " << c.before;
  }
}

TEST_F(StandingOrders, SpeedIsHeldToZeroAndTwentyOne) {
  struct Case {
    const char* speed;
    float before, after;
  } cases[] = {
      {"増速", 15, 17}, {"減速", 15, 13}, {"維持", 15, 15}, {"減速", 1, 0},
      {"減速", 0, 0},   {"増速", 20, 21}, {"増速", 21, 21}, {"減速", 21, 19},
  };
  for (const auto& c : cases) {
    order("直進", c.speed);
    g.s.destroyer_speed = c.before;
    apply_standing_orders(g);
    EXPECT_EQ(g.s.destroyer_speed, c.after) << c.speed << " from " << c.before;
  }
}

// From the starting 15 knots a held order runs through odd and even speeds.
TEST_F(StandingOrders, HeldSlowDownThenSpeedUpRunsThroughOddAndEven) {
  g.s.destroyer_speed = 15;
  std::vector<float> seen;
  order("直進", "減速");
  for (int i = 0; i < 8; ++i) {
    apply_standing_orders(g);
    seen.push_back(g.s.destroyer_speed);
  }
  order("直進", "増速");
  for (int i = 0; i < 12; ++i) {
    apply_standing_orders(g);
    seen.push_back(g.s.destroyer_speed);
  }
  EXPECT_EQ(seen, (std::vector<float>{13, 11, 9,  7,  5,  3,  1,  0,  2,  4,
                                      6,  8,  10, 12, 14, 16, 18, 20, 21, 21}));
}

}  // namespace
}  // namespace escort
