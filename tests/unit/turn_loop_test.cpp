#include "shell/turn_loop.h"

#include <gtest/gtest.h>

namespace escort {
namespace {

TEST(Bearing, CasesOfTheCompass) {
  struct Case {
    const char* name;
    float ax, ay, bx, by;
    float expected;
  } cases[] = {
      {"same point", 100, 100, 100, 100, 0},
      {"due east", 0, 0, 250, 0, 90},
      {"due west", 0, 0, -250, 0, -90},
      {"due north", 0, 0, 0, -250, 0},
      {"due south is -180", 0, 0, 0, 250, -180},
      {"south-east", 0, 0, 100, 100, 135},
      {"south-west", 0, 0, -100, 100, -135},
      {"north-east", 0, 0, 100, -100, 45},
      // Floored, not truncated: a hair west of north is -1, north-west -46.
      {"north-west floors", 0, 0, -100, -100, -46},
      {"a hair west of north", 0, 0, -1, -1000, -1},
      {"a hair east of south", 0, 0, 1, 1000, 180},
      {"a hair west of south", 0, 0, -1, 1000, -180},
      {"steep south-east", 0, 0, 200, 100, 117},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bearing_between(c.ax, c.ay, c.bx, c.by), c.expected) << c.name;
}

// A U-boat sees the destroyer: the bearing runs from the U-boat to it.
TEST(Bearing, FromUboatToDestroyer) {
  const float dx = 600, dy = 470;
  EXPECT_EQ(bearing_between(dx, dy + 300, dx, dy), 0) << "U-boat south of the destroyer";
  EXPECT_EQ(bearing_between(dx, dy - 300, dx, dy), -180) << "U-boat north";
  EXPECT_EQ(bearing_between(dx + 300, dy, dx, dy), -90) << "U-boat east";
  EXPECT_EQ(bearing_between(dx - 300, dy, dx, dy), 90) << "U-boat west";
}

}  // namespace
}  // namespace escort
