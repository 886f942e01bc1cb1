// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "screen/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "fake_host.h"
#include "screen/screen.h"
#include "screen/text_codec.h"

namespace escort {
namespace {

constexpr Argb kBlack = 0xFF000000, kBlue = 0xFF0000FF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00,
               kMagenta = 0xFFFF00FF, kWhite = 0xFFFFFFFF;

// A text grid and a pixel plane to compose, written the way the screen
// model writes them.
class FrameTest : public ::testing::Test {
 protected:
  FrameTest() : text(kTextRows * kTextCols), plane(kPlaneWidth * kPlaneHeight) {}

  Cell& at(int row, int col) { return text[(row - 1) * kTextCols + (col - 1)]; }

  // Writes Shift-JIS bytes from (row, col), double-byte characters as pairs.
  void put(int row, int col, const Bytes& s, std::uint8_t attr) {
    for (std::size_t i = 0; i < s.size(); ++i, ++col) {
      auto b = static_cast<std::uint8_t>(s[i]);
      bool pair = is_sjis_lead(b) && i + 1 < s.size();
      at(row, col) = {b, attr, pair ? CellKind::Lead : CellKind::Single};
      if (pair) at(row, ++col) = {static_cast<std::uint8_t>(s[++i]), attr, CellKind::Trail};
    }
  }
  void fill_plane(std::uint8_t colour) { std::fill(plane.begin(), plane.end(), colour); }
  ScreenImage image(std::uint32_t rows = 0, int y0 = 0, int y1 = 0) const {
    return {text.data(), plane.data(), rows, y0, y1};
  }
  ScreenImage with_caret(int row, int col) const {
    ScreenImage i = image();
    i.caret_row = row;
    i.caret_col = col;
    return i;
  }
  // The frame's pixel inside the cell at (row, col).
  Argb px(int row, int col, int x, int y) const {
    return composer.pixel((col - 1) * kCellWidth + x, (row - 1) * kCellHeight + y);
  }
  // Whether the glyph of a single byte has the pixel (x, y).
  static bool ink(std::uint8_t byte, int x, int y) { return half_glyph(byte)[y] & (0x80 >> x); }

  std::vector<Cell> text;
  std::vector<std::uint8_t> plane;
  FrameComposer composer;
};

TEST_F(FrameTest, DrawingColourTwoIsRedTextCodeTwoIsGreen) {
  fill_plane(2);
  put(1, 1, "A", 2);
  composer.compose_full(image());
  int inked = 0;
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x) {
      EXPECT_EQ(px(1, 1, x, y), ink('A', x, y) ? kGreen : kRed) << x << "," << y;
      inked += ink('A', x, y);
    }
  EXPECT_GT(inked, 10);
}

TEST_F(FrameTest, DrawingColoursFollowTheirOwnOrder) {
  const Argb expected[8] = {kBlack, kBlue, kRed, kMagenta, kGreen, 0xFF00FFFF, 0xFFFFFF00, kWhite};
  for (int c = 0; c < 8; ++c) plane[c] = static_cast<std::uint8_t>(c);
  plane[8] = 8;
  composer.compose_full(image());
  for (int c = 0; c < 8; ++c) EXPECT_EQ(composer.pixel(c, 0), expected[c]) << c;
  Argb grey = composer.pixel(8, 0);
  EXPECT_TRUE((grey & 0xFF) == ((grey >> 8) & 0xFF) && (grey & 0xFF) == ((grey >> 16) & 0xFF));
  EXPECT_NE(grey, kBlack);
  EXPECT_NE(grey, kWhite);
}

// Every pixel of a row in its place, whatever width the palette lookup
// works in: colours scattered over the whole plane.
TEST_F(FrameTest, EveryPixelTakesItsOwnColour) {
  std::mt19937 rng(3);
  for (auto& p : plane) p = static_cast<std::uint8_t>(rng() % 16);
  composer.compose_full(image());
  for (int y = 0; y < kPlaneHeight; ++y)
    for (int x = 0; x < kPlaneWidth; ++x)
      ASSERT_EQ(composer.pixel(x, y), kDrawingColours[plane[y * kPlaneWidth + x]]) << x << "," << y;
}

TEST_F(FrameTest, ReverseFifteenIsAWhiteBlockWithTheGlyphCutOut) {
  fill_plane(1);
  put(3, 5, "A", 15);
  put(3, 6, " ", 15);
  composer.compose_full(image());
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x) {
      EXPECT_EQ(px(3, 5, x, y), ink('A', x, y) ? kBlue : kWhite);
      EXPECT_EQ(px(3, 6, x, y), kWhite);  // a reversed blank is a solid block
    }
}

TEST_F(FrameTest, BlackTextOnTheMagentaBoxDrawsBlackPixels) {
  fill_plane(3);
  put(2, 1, "X", 0);
  composer.compose_full(image());
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      EXPECT_EQ(px(2, 1, x, y), ink('X', x, y) ? kBlack : kMagenta);
}

TEST_F(FrameTest, BlankCellsShowThePlane) {
  for (std::size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<std::uint8_t>(i % 7);
  put(1, 1, "   ", 7);
  FrameComposer plain;
  plain.compose_full(image());
  for (int y = 0; y < kPlaneHeight; ++y)
    for (int x = 0; x < kPlaneWidth; ++x)
      ASSERT_EQ(plain.pixel(x, y), kDrawingColours[plane[y * kPlaneWidth + x]]);
}

TEST_F(FrameTest, DoubleByteCharacterSpansItsTwoCells) {
  put(5, 10, "☆"_sj, 7);
  composer.compose_full(image());
  const std::uint16_t* g = full_glyph(0x81, 0x99);
  ASSERT_TRUE(g);
  int right_half_ink = 0;
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < 2 * kCellWidth; ++x) {
      bool on = g[y] & (0x8000 >> x);
      EXPECT_EQ(px(5, 10, x, y), on ? kWhite : kBlack) << x << "," << y;
      right_half_ink += on && x >= kCellWidth;
    }
  EXPECT_GT(right_half_ink, 5);
}

TEST_F(FrameTest, HalvesWithoutTheirPartnerAreBlank) {
  fill_plane(4);
  Bytes star = "★"_sj;
  auto lead = static_cast<std::uint8_t>(star[0]), trail = static_cast<std::uint8_t>(star[1]);
  at(1, 1) = {lead, 7, CellKind::Orphan};
  at(1, 3) = {trail, 7, CellKind::Trail};  // no lead before it
  at(1, 5) = {lead, 7, CellKind::Lead};    // no trail after it
  at(1, 80) = {lead, 7, CellKind::Lead};   // in the last column
  at(1, 7) = {trail, 7, CellKind::Orphan};
  composer.compose_full(image());
  for (int col : {1, 3, 5, 7, 80})
    for (int y = 0; y < kCellHeight; ++y)
      for (int x = 0; x < kCellWidth; ++x) ASSERT_EQ(px(1, col, x, y), kGreen) << col;
}

TEST_F(FrameTest, BlinkingTextShowsOnlyInTheVisiblePhase) {
  put(1, 1, "W", 7 + kTextBlink);
  put(1, 2, "W", 7);
  auto lit = [&](int col) {
    int n = 0;
    for (int y = 0; y < kCellHeight; ++y)
      for (int x = 0; x < kCellWidth; ++x) n += px(1, col, x, y) == kWhite;
    return n;
  };
  composer.compose(image());
  EXPECT_EQ(lit(1), lit(2));
  composer.set_blink_visible(false);
  composer.compose(image());  // nothing marked: the phase change alone redraws
  EXPECT_EQ(lit(1), 0);
  EXPECT_GT(lit(2), 0);
}

// The incremental path recomposes what is marked, and only that.
TEST_F(FrameTest, IncrementalComposeMatchesAFullOne) {
  fill_plane(1);
  put(4, 1, "敵潜##との距離"_sj, 7);
  composer.compose(image());

  // Row 4's text, pixel rows 100-139 of the plane, and an unmarked change.
  put(4, 3, "ﾍｯｼﾞ"_sj, 12);
  for (int y = 100; y < 140; ++y)
    for (int x = 0; x < kPlaneWidth; ++x) plane[y * kPlaneWidth + x] = 6;
  put(20, 1, "unmarked", 7);
  composer.compose(image(1u << 3, 100, 140));

  FrameComposer fresh;
  put(20, 1, "        ", 7);
  fresh.compose_full(image());
  for (int y = 0; y < kPlaneHeight; ++y)
    for (int x = 0; x < kPlaneWidth; ++x)
      ASSERT_EQ(composer.pixel(x, y), fresh.pixel(x, y)) << x << "," << y;
}

// A screen at play, composed after every step by one composer that follows
// it, must look exactly like a full composition: texts printed and wiped
// again, lines drawn and erased, fills, reverse and blinking text, clears.
TEST(FrameFollowingAScreen, EveryStepLooksLikeAFullComposition) {
  testing::FakeHost host;
  Screen screen(host);
  screen.init_screen();
  FrameComposer follower;
  std::mt19937 rng(5);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const Bytes texts[] = {"敵潜 1との距離  250 m"_sj, "ﾍｯｼﾞﾎｯｸﾞ残数"_sj, "PUSH RETURN KEY", "★★★"_sj,
                         Bytes(22, ' ')};
  const int codes[] = {0, 4, 7, 11, 12, 15, 7 + kTextBlink, 12 + kTextBlink};
  for (int step = 0; step < 400; ++step) {
    for (int op = uniform(1, 4); op > 0; --op) {
      const float x = static_cast<float>(uniform(0, 639)), y = static_cast<float>(uniform(0, 399));
      switch (uniform(0, 7)) {
        case 0:
        case 1: {
          const Bytes& t = texts[uniform(0, 4)];
          const int row = uniform(1, 25), col = uniform(1, 81 - static_cast<int>(t.size()));
          screen.set_text_color(codes[uniform(0, 7)]);
          screen.locate(row, col);
          screen.print_line(t);
          if (uniform(0, 1)) {  // and wiped again with the same blanks
            screen.locate(row, col);
            screen.print_line(Bytes(t.size(), ' '));
          }
          break;
        }
        case 2: {
          const float x2 = static_cast<float>(uniform(0, 639)),
                      y2 = static_cast<float>(uniform(0, 399));
          const int colour = uniform(0, 7);
          screen.draw_line(x, y, x2, y2, colour);
          if (uniform(0, 1)) screen.draw_line(x, y, x2, y2, 0);
          break;
        }
        case 3:
          screen.draw_circle(x, y, static_cast<float>(uniform(1, 60)), uniform(0, 7));
          break;
        case 4:
          screen.paint(x, y, uniform(0, 7), uniform(0, 7));
          break;
        case 5:
          screen.fill_box(x, y, x + static_cast<float>(uniform(0, 40)), y, uniform(0, 7));
          break;
        case 6:
          if (uniform(0, 9) == 0) screen.clear_text();
          break;
        default:
          if (uniform(0, 5) == 0) follower.set_blink_visible(!follower.blink_visible());
      }
    }
    const ScreenImage image = ScreenImage::of(screen);
    FrameComposer fresh;
    fresh.set_blink_visible(follower.blink_visible());
    const Argb* want = fresh.compose_full(image);
    const Argb* got = follower.compose(screen);
    for (int i = 0; i < kPlaneWidth * kPlaneHeight; ++i)
      ASSERT_EQ(got[i], want[i]) << "step " << step << " at " << i % kPlaneWidth << ","
                                 << i / kPlaneWidth;
  }
}

// The caret of line input lies over the bottom rows of its cell in black or
// white, whichever stands out from what is beneath: on every colour of the
// plane, on reverse video and on a glyph. Nothing else of the frame changes.
TEST_F(FrameTest, CaretStandsOutFromAnyBackground) {
  struct Case {
    const char* what;
    std::uint8_t plane;
    Bytes text;
    std::uint8_t attr;
  } cases[] = {
      {"black", 0, " ", 7},
      {"blue sea", 1, " ", 7},
      {"red", 2, " ", 7},
      {"magenta", 3, " ", 7},
      {"green", 4, " ", 7},
      {"cyan", 5, " ", 7},
      {"yellow", 6, " ", 7},
      {"white", 7, " ", 7},
      {"the tile's grey", 8, " ", 7},
      {"the depth field", 0, " ", 15},
      {"reverse red", 1, " ", 12},
      {"reverse black", 7, " ", 8},
      {"a glyph", 0, "g", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fill_plane(c.plane);
    put(22, 62, c.text, c.attr);
    FrameComposer plain;
    plain.compose_full(image());
    composer.compose_full(with_caret(22, 62));
    for (int y = 0; y < kPlaneHeight; ++y)
      for (int x = 0; x < kPlaneWidth; ++x) {
        const bool bar = x >= 61 * kCellWidth && x < 62 * kCellWidth &&
                         y >= 22 * kCellHeight - kCaretHeight && y < 22 * kCellHeight;
        const Argb got = composer.pixel(x, y), under = plain.pixel(x, y);
        if (!bar) {
          ASSERT_EQ(got, under) << x << "," << y;
          continue;
        }
        ASSERT_TRUE(got == kBlack || got == kWhite) << x << "," << y;
        int most = 0;
        for (int shift : {0, 8, 16})
          most = std::max(most, std::abs(static_cast<int>((got >> shift) & 0xFF) -
                                         static_cast<int>((under >> shift) & 0xFF)));
        EXPECT_GE(most, 128) << x << "," << y;
      }
  }
}

// The caret moving along a line, to another row and away, composed
// incrementally: every step as a full composition shows it.
TEST_F(FrameTest, MovingCaretLeavesNothingBehind) {
  fill_plane(1);
  put(24, 23, "PUSH RETURN KEY? ", 7);
  composer.compose_full(image());
  const std::pair<int, int> steps[] = {{24, 40}, {24, 41}, {25, 1}, {0, 0}, {22, 80}, {0, 0}};
  for (auto [row, col] : steps) {
    SCOPED_TRACE(::testing::Message() << row << "," << col);
    composer.compose(with_caret(row, col));
    FrameComposer fresh;
    fresh.compose_full(with_caret(row, col));
    for (int i = 0; i < kPlaneWidth * kPlaneHeight; ++i)
      ASSERT_EQ(composer.pixels()[i], fresh.pixels()[i])
          << i % kPlaneWidth << "," << i / kPlaneWidth;
  }
}

TEST_F(FrameTest, RgbIsTheFrameInBytes) {
  plane[0] = 2;
  plane[1] = 5;
  composer.compose_full(image());
  std::vector<std::uint8_t> rgb = composer.rgb();
  ASSERT_EQ(rgb.size(), 640u * 400u * 3u);
  EXPECT_EQ((std::vector<std::uint8_t>(rgb.begin(), rgb.begin() + 6)),
            (std::vector<std::uint8_t>{0xFF, 0, 0, 0, 0xFF, 0xFF}));
}

}  // namespace
}  // namespace escort
