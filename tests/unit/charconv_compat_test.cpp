// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "screen/charconv_compat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "bit_cast.h"

namespace escort {
namespace {

// An errc as a failure message can print it.
std::error_code code(std::errc e) { return std::make_error_code(e); }

// Converts one value with float_to_chars and keeps the bytes up to the returned end pointer, so no
// terminating zero is needed. The 64 bytes are ample: the largest float in fixed form takes 39
// digits and a sign. The status check doesn't stop the test, so a comparison of the text still
// follows a failure.
std::string fallback_text(float v, std::chars_format fmt) {
  char buf[64];
  auto r = float_to_chars(buf, buf + sizeof buf, v, fmt);
  EXPECT_EQ(code(r.ec), code(std::errc()));
  return std::string(buf, r.ptr);
}

// The results file's number forms, and the shortest digits at the edges:
// a power of two whose rounded digits fall just outside its narrow gap below.
TEST(FloatToChars, WritesTheShortestTextThatReadsBack) {
  const float inf = std::numeric_limits<float>::infinity();
  // The general rows pin where the exponent form takes over: 123456.7 (exponent 5) and 0.0001
  // (exponent -4) stay plain, while 1006189.75 (exponent 6) and 0.00001 (exponent -5) don't. In
  // fixed form 1e20f must show the float's exact value, not its shortest digits padded with zeros.
  struct Case {
    float v;
    std::chars_format fmt;
    const char* text;
  } cases[] = {
      {37, std::chars_format::fixed, "37"},
      {-40, std::chars_format::fixed, "-40"},
      {16777216, std::chars_format::fixed, "16777216"},
      {1e20f, std::chars_format::fixed, "100000002004087734272"},
      {0.5f, std::chars_format::general, "0.5"},
      {-2.75f, std::chars_format::general, "-2.75"},
      {0.1f, std::chars_format::general, "0.1"},
      {123456.7f, std::chars_format::general, "123456.7"},
      {1006189.75f, std::chars_format::general, "1.00618975e+06"},
      {0.0001f, std::chars_format::general, "0.0001"},
      {0.00001f, std::chars_format::general, "1e-05"},
      {1e20f, std::chars_format::general, "1e+20"},
      {std::ldexp(1.0f, -96), std::chars_format::general, "1.2621775e-29"},
      {std::ldexp(1.0f, 87), std::chars_format::general, "1.5474251e+26"},
      {std::numeric_limits<float>::denorm_min(), std::chars_format::general, "1e-45"},
      {std::numeric_limits<float>::max(), std::chars_format::general, "3.4028235e+38"},
      {inf, std::chars_format::general, "inf"},
      {-inf, std::chars_format::general, "-inf"},
      {-0.0f, std::chars_format::general, "-0"},
  };
  for (const Case& c : cases) EXPECT_EQ(fallback_text(c.v, c.fmt), c.text) << c.text;
}

TEST(FloatToChars, ReportsABufferTooSmall) {
  // "1234.5" needs six characters, twice what the buffer holds.
  char buf[3];
  EXPECT_EQ(code(float_to_chars(buf, buf + sizeof buf, 1234.5f, std::chars_format::general).ec),
            code(std::errc::value_too_large));
}

TEST(DoubleFromChars, ReadsDecimalsAndReportsWhatDoesNotFit) {
  // 2.5e-324 is just over half the smallest subnormal, so it rounds up to it, while 1e-400 would
  // round to zero and is out of range. 1.7976931348623159e308 lies past the rounding limit above
  // the largest double. A zero stays zero whatever its exponent.
  struct Case {
    const char* text;
    std::errc ec;
    double v;  // what v holds afterwards; it starts as -7
  } cases[] = {
      {"12.5", std::errc(), 12.5},
      {"-0.001e3", std::errc(), -1},
      {"1e-310", std::errc(), 1e-310},
      {"2.5e-324", std::errc(), std::numeric_limits<double>::denorm_min()},
      {"1e-400", std::errc::result_out_of_range, -7},
      {"-1e400", std::errc::result_out_of_range, -7},
      {"1.7976931348623159e308", std::errc::result_out_of_range, -7},
      {"0e500", std::errc(), 0},
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    double v = -7;
    auto r = double_from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_EQ(code(r.ec), code(c.ec)) << c.text;
    // The whole number is consumed even when its value is out of range.
    EXPECT_EQ(r.ptr - text.data(), static_cast<std::ptrdiff_t>(text.size())) << c.text;
    EXPECT_EQ(v, c.v) << c.text;
  }
}

#if __cpp_lib_to_chars >= 201611L
// Where the library has them, the fallbacks give exactly what it gives.
TEST(CharconvCompat, MatchesTheStandardLibrary) {
  std::mt19937 rng(12);
  std::vector<float> values;
  // Raw 32-bit patterns reach every exponent about equally often, with subnormals, infinities and
  // NaNs among them.
  for (int i = 0; i < 50000; ++i)
    values.push_back(testing::bit_cast<float>(static_cast<std::uint32_t>(rng())));
  // Powers of two from the smallest subnormal up to 2^127, where the spacing of floats changes.
  for (int e = -149; e < 128; ++e) values.push_back(std::ldexp(1.0f, e));
  for (int i = -2000; i < 2000; ++i) values.push_back(static_cast<float>(i) / 8 + 0.1f);
  for (float v : values) {
    if (std::isnan(v)) continue;
    for (auto fmt : {std::chars_format::fixed, std::chars_format::general}) {
      // Fixed form is compared for whole numbers only; infinities pass this test too, as they
      // equal their own truncation.
      if (fmt == std::chars_format::fixed && v != std::trunc(v)) continue;
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, v, fmt);
      ASSERT_EQ(fallback_text(v, fmt), std::string(buf, r.ptr)) << std::hexfloat << v;
    }
  }

  std::uniform_int_distribution<int> digit(0, 9), length(1, 22), exponent(-400, 400), coin(0, 3);
  for (int i = 0; i < 30000; ++i) {
    // Built by appending, which GCC 12 at -O3 does not misread.
    std::string text;
    if (coin(rng) == 0) text.append("-");
    const int n = length(rng);
    // Three times in four there is a point with up to nine digits after it: n = 5 with a draw of 2
    // puts it before digit 3, as in "123.45". If the draw is n or more, the text starts with the
    // point; -1 means no point.
    const int point = coin(rng) ? n - std::min(n, digit(rng)) : -1;
    for (int k = 0; k < n; ++k) {
      if (k == point) text.append(".");
      text.push_back(static_cast<char>('0' + digit(rng)));
    }
    // A draw of 0 leaves the point after the last digit, which the loop never reaches.
    if (point == n) text.append(".");
    if (coin(rng)) text.append("e").append(std::to_string(exponent(rng)));
    // Both start at the same value, so a result left untouched on a range error also compares
    // equal.
    double want = -7, got = -7;
    auto rw = std::from_chars(text.data(), text.data() + text.size(), want);
    auto rg = double_from_chars(text.data(), text.data() + text.size(), got);
    ASSERT_EQ(code(rg.ec), code(rw.ec)) << text;
    ASSERT_EQ(rg.ptr - text.data(), rw.ptr - text.data()) << text;
    // Comparing bits tells -0 from 0, which == would not.
    ASSERT_EQ(testing::bit_cast<std::uint64_t>(got), testing::bit_cast<std::uint64_t>(want))
        << text;
  }
}
#endif

}  // namespace
}  // namespace escort
