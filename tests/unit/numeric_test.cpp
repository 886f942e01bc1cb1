// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "screen/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "bit_cast.h"
#include "fatal_number.h"

namespace escort {
namespace {

using testing::fatal_number;

TEST(NumberRules, StoringRoundsHalfToEven) {
  struct Case {
    double in;
    int out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}};
  for (auto c : cases) EXPECT_EQ(to_int16(c.in), c.out) << c.in;
}

// The rounding is the remainder rule, bit for bit: ties, the sign of zero,
// huge values and the values that are not numbers.
TEST(NumberRules, RoundingHalfToEvenIsTheRemainderRule) {
  // std::remainder takes the nearest whole number n, the even one on a tie, and returns x - n.
  // Subtracting that leaves n: for 2.5 the remainder is 0.5 and the result 2. An infinity gives
  // NaN, and -0.3 gives +0.0, not -0.0.
  auto expected = [](double x) { return x - std::remainder(x, 1.0); };
  // Comparing bits tells 0.0 from -0.0, which == would not. NaNs match whatever their bits.
  auto same = [](double a, double b) {
    return std::isnan(a)
               ? std::isnan(b)
               : testing::bit_cast<std::uint64_t>(a) == testing::bit_cast<std::uint64_t>(b);
  };
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                -0.5,
                                1.5,
                                -1.5,
                                2.5,
                                -2.5,
                                0.49999999999999994,
                                -0.3,
                                1e-300,
                                -1e-300,
                                4503599627370495.5,
                                4503599627370497.0,
                                9007199254740993.0,
                                -1e300,
                                1e300,
                                inf,
                                -inf,
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::denorm_min()};
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    values.push_back(std::uniform_real_distribution<double>(-70000, 70000)(rng));
    // A whole number plus 0.5 is an exact tie, which the uniform draw above would hardly ever hit.
    values.push_back(std::round(std::uniform_real_distribution<double>(-5000, 5000)(rng)) + 0.5);
    // Random bits read as a double reach every size of exponent, and NaNs too.
    values.push_back(testing::bit_cast<double>(rng()));
  }
  for (double x : values) EXPECT_TRUE(same(round_half_even(x), expected(x))) << x;
}

TEST(NumberRules, IntIsTheFloor) {
  // Truncation would give 0 here; the floor goes down to -1.
  EXPECT_EQ(INT(-0.0001f), -1.0f);
  EXPECT_EQ(INT(2.9f), 2.0f);
  EXPECT_EQ(INT(-3.0f), -3.0f);
}

TEST(NumberRules, SixteenBitOverflowIsError6) {
  // The range is checked after rounding: 32767.4 becomes 32767 and fits, 32767.6 becomes 32768 and
  // does not.
  EXPECT_EQ(to_int16(32767.4), 32767);
  EXPECT_EQ(to_int16(-32768.0), -32768);
  EXPECT_EQ(fatal_number([] { to_int16(32767.6); }), 6);
}

TEST(NumberRules, TableIndexOutOfBoundsIsError9) {
  // Index 2 is still inside a table of bound 2. A fractional index is rounded first: 2.4 reaches
  // element 2, while 2.6 becomes 3 and fails.
  Table<float, 2> t;
  t(2) = 1;
  t(2.4) += 1;
  EXPECT_EQ(t(2), 2.0f);
  for (double bad : {-1.0, 3.0, 2.5 + 0.1}) EXPECT_EQ(fatal_number([&] { t(bad); }), 9) << bad;
}

}  // namespace
}  // namespace escort
