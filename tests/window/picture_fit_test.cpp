// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/common/picture_fit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace escort {
namespace {

// Checks how fit_picture places the 640 x 400 picture in a drawable: at the largest whole multiple
// that fits, shrunk in proportion when not even one does, and centred with bars around it. Each
// case gives a drawable and the expected rectangle, and one parameterised test runs over them all.
struct FitCase {
  const char* what;
  int drawable_w, drawable_h;
  PictureRect expected;
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.what << " (" << c.drawable_w << " x " << c.drawable_h << ")";
}

class PictureFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(PictureFit, KeepsSquarePixelsWholeAndCentred) {
  const FitCase& c = GetParam();
  const PictureRect r = fit_picture(c.drawable_w, c.drawable_h);
  EXPECT_EQ(r.x, c.expected.x);
  EXPECT_EQ(r.y, c.expected.y);
  EXPECT_EQ(r.w, c.expected.w);
  EXPECT_EQ(r.h, c.expected.h);
  // The picture never leaves the drawable and never changes its shape.
  EXPECT_GE(r.x, 0);
  EXPECT_GE(r.y, 0);
  EXPECT_LE(r.x + r.w, c.drawable_w);
  EXPECT_LE(r.y + r.h, c.drawable_h);
  // An unchanged shape means w * 400 == h * 640; the slack of 640 allows for one row of rounding
  // in the height.
  EXPECT_LE(std::abs(r.w * 400 - r.h * 640), 640);
}

// For 1920 x 1080, three pictures fit across but only two down, so the scale is 2 and the bars are
// (1920 - 1280) / 2 = 320 and (1080 - 800) / 2 = 140. An odd remainder rounds down: (1279 - 640) /
// 2 gives 319.
INSTANTIATE_TEST_SUITE_P(
    Drawables, PictureFit,
    ::testing::Values(FitCase{"StartWindowIsExactlyDouble", 1280, 800, {0, 0, 1280, 800}},
                      FitCase{"HiDpiStartWindowIsFourfold", 2560, 1600, {0, 0, 2560, 1600}},
                      FitCase{"ExactSizeIsOneToOne", 640, 400, {0, 0, 640, 400}},
                      FitCase{"JustTooSmallForDoubleStaysSingle", 1279, 800, {319, 200, 640, 400}},
                      FitCase{"FullHdUsesWholeMultipleWithBars", 1920, 1080, {320, 140, 1280, 800}},
                      FitCase{"FourByThreeGetsBarsAboveAndBelow", 1280, 960, {0, 80, 1280, 800}},
                      FitCase{"TallNarrowLimitedByWidth", 1300, 2000, {10, 600, 1280, 800}},
                      FitCase{"SmallerThanPictureShrinksByWidth", 320, 300, {0, 50, 320, 200}},
                      FitCase{"SmallerThanPictureShrinksByHeight", 600, 200, {140, 0, 320, 200}},
                      FitCase{"OneSideTooShortShrinksToFit", 1000, 300, {260, 0, 480, 300}},
                      FitCase{"MinimisedWindowDrawsNothing", 0, 0, {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace escort
