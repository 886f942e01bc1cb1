// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "shell/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fake_host.h"

namespace escort {
namespace {

using testing::FakeHost;

template <std::size_t W, std::size_t N>
using List = std::array<std::array<std::int16_t, W>, N>;

// Only the last record of a list starts with 0.
template <std::size_t W, std::size_t N>
void expect_one_terminator(const List<W, N>& list) {
  for (std::size_t i = 0; i + 1 < N; ++i) EXPECT_NE(list[i][0], 0) << "record " << i;
  EXPECT_EQ(list[N - 1], (std::array<std::int16_t, W>{}));
}

TEST(PictureLists, FirstAndLastRecords) {
  using L4 = std::vector<std::array<std::int16_t, 4>>;
  using L2 = std::vector<std::array<std::int16_t, 2>>;
  EXPECT_EQ(L4(destroyer_lines.begin(), destroyer_lines.begin() + 3),
            (L4{{500, 295, 400, 300}, {400, 300, 50, 300}, {500, 295, 493, 320}}));
  EXPECT_EQ(L4(destroyer_lines.end() - 3, destroyer_lines.end()),
            (L4{{484, 302, 485, 304}, {483, 302, 484, 304}, {0, 0, 0, 0}}));
  EXPECT_EQ(L4(destroyer_boxes.begin(), destroyer_boxes.begin() + 3),
            (L4{{320, 250, 360, 270}, {298, 170, 316, 180}, {180, 285, 320, 300}}));
  EXPECT_EQ(L4(destroyer_boxes.end() - 3, destroyer_boxes.end()),
            (L4{{247, 280, 253, 285}, {130, 290, 160, 300}, {0, 0, 0, 0}}));
  EXPECT_EQ(L2(destroyer_paints.begin(), destroyer_paints.begin() + 3),
            (L2{{272, 257}, {235, 278}, {195, 278}}));
  EXPECT_EQ(L2(destroyer_paints.end() - 3, destroyer_paints.end()),
            (L2{{150, 286}, {143, 288}, {0, 0}}));
  EXPECT_EQ(L2(destroyer_tiles.begin(), destroyer_tiles.begin() + 3),
            (L2{{400, 310}, {330, 260}, {330, 295}}));
  EXPECT_EQ(L2(destroyer_tiles.end() - 3, destroyer_tiles.end()),
            (L2{{420, 295}, {140, 295}, {0, 0}}));
  EXPECT_EQ(L2(title_dots.begin(), title_dots.begin() + 3), (L2{{35, 80}, {41, 80}, {47, 80}}));
  EXPECT_EQ(L2(title_dots.end() - 3, title_dots.end()), (L2{{605, 317}, {605, 323}, {605, 329}}));
  expect_one_terminator(destroyer_lines);
  expect_one_terminator(destroyer_boxes);
  expect_one_terminator(destroyer_paints);
  expect_one_terminator(destroyer_tiles);
}

TEST(PictureLists, TheDestroyerSpansItsArea) {
  int x0 = 999, x1 = -1, y0 = 999, y1 = -1;
  auto take = [&](const auto& list) {
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
      const auto& r = list[i];
      x0 = std::min({x0, int(r[0]), int(r[2])}), x1 = std::max({x1, int(r[0]), int(r[2])});
      y0 = std::min({y0, int(r[1]), int(r[3])}), y1 = std::max({y1, int(r[1]), int(r[3])});
    }
  };
  take(destroyer_lines);
  take(destroyer_boxes);
  EXPECT_EQ(x0, 49);
  EXPECT_EQ(x1, 500);
  EXPECT_EQ(y0, 170);
  EXPECT_EQ(y1, 320);
}

TEST(PictureLists, TitleDotsFillSixCellsWithTheirCounts) {
  // Cells by column (0..3) and row (0..1) of the frame; top-right and
  // bottom-left stay empty.
  int count[2][4] = {};
  for (const auto& d : title_dots) {
    EXPECT_TRUE(d[0] >= 35 && d[0] <= 605 && d[1] >= 38 && d[1] <= 363) << d[0] << "," << d[1];
    int col = d[0] < 170 ? 0 : d[0] < 320 ? 1 : d[0] < 470 ? 2 : 3;
    int row = d[1] < 200 ? 0 : 1;
    // A dot's circle (radius 3) keeps clear of the frame lines.
    for (int line : {20, 170, 320, 470, 620}) EXPECT_GT(std::abs(d[0] - line), 3);
    for (int line : {20, 200, 380}) EXPECT_GT(std::abs(d[1] - line), 3);
    ++count[row][col];
  }
  EXPECT_EQ(count[0][0], 62);
  EXPECT_EQ(count[0][1], 123);
  EXPECT_EQ(count[0][2], 74);
  EXPECT_EQ(count[0][3], 0);
  EXPECT_EQ(count[1][0], 0);
  EXPECT_EQ(count[1][1], 67);
  EXPECT_EQ(count[1][2], 121);
  EXPECT_EQ(count[1][3], 27);
}

class Pictures : public ::testing::Test {
 protected:
  FakeHost host;
  Screen scr{host};
  Game g{scr};
  void SetUp() override { scr.init_screen(); }

  void draw_destroyer() {
    scr.set_window(0, 0, 639, 399);
    scr.set_view(0, 0, 639, 399, -1, -1);
    scr.clear_screen();
    draw_destroyer_picture(g);
  }
  int count_colour(int x0, int y0, int x1, int y1, int colour) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += scr.pixel(x, y) == colour;
    return n;
  }
};

TEST_F(Pictures, DestroyerFillsStayInsideTheShip) {
  draw_destroyer();
  // The terminator's dot and nothing else in the top-left corner.
  EXPECT_EQ(scr.pixel(0, 0), 7);
  EXPECT_EQ(count_colour(0, 0, 40, 40, 0), 41 * 41 - 1);
  // The sea band, clipped at the left edge, under a black sky.
  EXPECT_EQ(count_colour(0, 321, 639, 399, 1), 640 * 79);
  EXPECT_EQ(count_colour(0, 1, 639, 165, 0), 640 * 165);
  EXPECT_EQ(count_colour(505, 0, 639, 319, 0), 135 * 320);
  EXPECT_EQ(count_colour(0, 1, 44, 319, 0), 45 * 319);
  // The hull is patterned: colour 8 and magenta appear only from the tile.
  EXPECT_GT(count_colour(60, 302, 480, 314, 8), 1000);
  EXPECT_GT(count_colour(60, 302, 480, 314, 3), 1000);
  // The fore funnel is painted white; the bridge is patterned.
  EXPECT_EQ(count_colour(265, 250, 280, 280, 7), 16 * 31);
  EXPECT_GT(count_colour(322, 252, 358, 268, 8), 100);
  EXPECT_EQ(g.s.destroyer_pattern, Bytes("\x55\x55\x55\xAA\xAA\xAA"));
}

TEST_F(Pictures, TitleFrameCellsAndDots) {
  draw_title_picture(g);
  EXPECT_EQ(scr.pixel(20, 20), 2);
  EXPECT_EQ(scr.pixel(620, 380), 2);
  EXPECT_EQ(scr.pixel(21, 21), 1);
  EXPECT_EQ(scr.pixel(320, 100), 7);
  EXPECT_EQ(scr.pixel(100, 200), 7);
  EXPECT_EQ(scr.pixel(19, 19), 0);
  // The first dot: a ring of radius 3 about (35, 80), its centre still blue.
  EXPECT_EQ(scr.pixel(35, 80), 1);
  EXPECT_EQ(scr.pixel(32, 80), 7);
  EXPECT_EQ(scr.pixel(35, 77), 7);
  // The two empty cells hold only the sea blue.
  EXPECT_EQ(count_colour(471, 21, 619, 199, 1), 149 * 179);
  EXPECT_EQ(count_colour(21, 201, 169, 379, 1), 149 * 179);
}

}  // namespace
}  // namespace escort
