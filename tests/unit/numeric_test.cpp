#include "screen/numeric.h"

#include <gtest/gtest.h>

namespace escort {
namespace {

TEST(NumberRules, StoringRoundsHalfToEven) {
  struct Case {
    double in;
    int out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}};
  for (auto c : cases) EXPECT_EQ(to_int16(c.in), c.out) << c.in;
}

TEST(NumberRules, IntIsTheFloor) {
  EXPECT_EQ(INT(-0.0001f), -1.0f);
  EXPECT_EQ(INT(2.9f), 2.0f);
  EXPECT_EQ(INT(-3.0f), -3.0f);
}

TEST(NumberRules, SixteenBitOverflowIsError6) {
  EXPECT_EQ(to_int16(32767.4), 32767);
  EXPECT_EQ(to_int16(-32768.0), -32768);
  try {
    to_int16(32767.6);
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.number, 6);
  }
}

TEST(NumberRules, TableIndexOutOfBoundsIsError9) {
  Table<float, 2> t;
  t(2) = 1;
  t(2.4) += 1;
  EXPECT_EQ(t(2), 2.0f);
  for (double bad : {-1.0, 3.0, 2.5 + 0.1}) {
    try {
      t(bad);
      FAIL() << bad;
    } catch (const FatalError& e) {
      EXPECT_EQ(e.number, 9);
    }
  }
}

}  // namespace
}  // namespace escort
