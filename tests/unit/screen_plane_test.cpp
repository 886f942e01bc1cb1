// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "fake_host.h"
#include "fatal_number.h"
#include "screen/screen.h"

namespace escort {
namespace {

using testing::FakeHost;
using testing::fatal_number;

using Pixels = std::set<std::pair<int, int>>;

// Scans the whole plane, not just the viewport, so a size check on the result also catches stray
// pixels drawn anywhere else in the same colour.
Pixels pixels_of(const Screen& s, int colour) {
  Pixels p;
  for (int y = 0; y < kPlaneHeight; ++y)
    for (int x = 0; x < kPlaneWidth; ++x)
      if (s.pixel(x, y) == colour) p.insert({x, y});
  return p;
}

class ScreenPlane : public ::testing::Test {
 protected:
  void SetUp() override { s.init_screen(); }
  // A dot: a line from a point to itself.
  void dot(float x, float y, int colour = -1) { s.draw_line(x, y, x, y, colour); }
  // The host must stay declared before the screen: members are built in this order, and the screen
  // takes a reference to it in its initializer.
  FakeHost host;
  Screen s{host};
};

TEST_F(ScreenPlane, WorldPointsRoundHalfToEven) {
  // Twenty world units over pixels 0 to 10 give half a pixel per unit. So 1 lands on 0.5 and goes
  // to 0, 3 on 1.5 goes to 2, 5 on 2.5 goes to 2, and 7 on 3.5 goes to 4. The window's far bound,
  // 20, falls on the last pixel, 10.
  s.set_view(0, 0, 10, 10, -1, -1);
  s.set_window(0, 0, 20, 20);
  struct Case {
    float w;
    int px;
  } cases[] = {{1, 0}, {3, 2}, {5, 2}, {7, 4}, {2.9f, 1}, {20, 10}, {0, 0}};
  for (const auto& c : cases) {
    // Wipes the dot of the previous case; otherwise the count of one pixel below would include it.
    s.fill_box(0, 0, 20, 20, 0);
    dot(c.w, c.w);
    EXPECT_EQ(s.pixel(c.px, c.px), 7) << c.w;
    EXPECT_EQ(pixels_of(s, 7).size(), 1u) << c.w;
  }
}

TEST_F(ScreenPlane, TheGamesPlotWindowIsThreeMetresAPixel) {
  // The window is set first on purpose, so its scale has to be worked out again when the viewport
  // changes. Then 1134 units over 378 pixel steps and 900 over 300 both give 3, and 300 maps to 2
  // + 100 across and 70 + 100 down.
  s.set_window(0, 0, 1134, 900);
  s.set_view(2, 70, 380, 370, -1, -1);  // the window maps onto the new viewport
  dot(300, 300);
  EXPECT_EQ(s.pixel(102, 170), 7);
  dot(1134, 900, 4);
  EXPECT_EQ(s.pixel(380, 370), 4);
}

TEST_F(ScreenPlane, ReversedBoundsAreOrdered) {
  s.set_view(100, 100, 200, 200, -1, -1);
  s.set_window(50, 40, 0, 0);  // larger bounds first
  dot(0, 0);
  EXPECT_EQ(s.pixel(100, 100), 7);  // the smaller y is still at the top
  dot(50, 40, 4);
  EXPECT_EQ(s.pixel(200, 200), 4);
  // Equal bounds on either axis leave no extent to scale by, so each axis is tried on its own and
  // must end in error 5.
  EXPECT_EQ(fatal_number([&] { s.set_window(1, 0, 1, 5); }), 5);
  EXPECT_EQ(fatal_number([&] { s.set_window(0, 3, 1, 3); }), 5);
}

TEST_F(ScreenPlane, WithoutAWindowPointsArePixelOffsetsInTheViewport) {
  // The viewport's corner is still added when no window is set: (10, 20) becomes pixel (100 + 10,
  // 50 + 20).
  s.set_view(100, 50, 200, 150, -1, -1);
  dot(0, 0);
  dot(10, 20, 4);
  EXPECT_EQ(s.pixel(100, 50), 7);
  EXPECT_EQ(s.pixel(110, 70), 4);
}

TEST_F(ScreenPlane, SetViewFillsInsideAndBordersOnePixelOutside) {
  s.set_view(2, 70, 380, 370, 1, 2);
  EXPECT_EQ(s.pixel(2, 70), 1);
  EXPECT_EQ(s.pixel(380, 370), 1);
  EXPECT_EQ(s.pixel(1, 69), 2);
  EXPECT_EQ(s.pixel(381, 371), 2);
  EXPECT_EQ(s.pixel(1, 200), 2);
  // Two pixels outside the viewport nothing is drawn, which shows the border is one pixel thick.
  EXPECT_EQ(s.pixel(0, 200), 0);
  EXPECT_EQ(s.pixel(382, 200), 0);
  EXPECT_TRUE(s.view_set());
  // Setting a viewport moves the last point to its centre: (2 + 380) / 2 = 191 and (70 + 370) / 2
  // = 220.
  EXPECT_EQ(s.last_x(), 191);
  EXPECT_EQ(s.last_y(), 220);
  // Drawing is clipped to the viewport, so the border stays.
  s.fill_box(-10, -10, 1000, 1000, 5);
  EXPECT_EQ(s.pixel(1, 69), 2);
  EXPECT_EQ(s.pixel(2, 70), 5);

  // A border around the whole plane lies outside it: clipped, no harm.
  s.set_view(0, 0, 639, 399, 3, 2);
  EXPECT_EQ(pixels_of(s, 3).size(), static_cast<std::size_t>(kPlaneWidth * kPlaneHeight));
  // Viewport corners are inclusive, so 639 is the last legal column and 640 is already refused, as
  // is -1 on the other side.
  EXPECT_EQ(fatal_number([&] { s.set_view(0, 0, 640, 399, -1, -1); }), 5);
  EXPECT_EQ(fatal_number([&] { s.set_view(-1, 0, 10, 10, -1, -1); }), 5);
}

TEST_F(ScreenPlane, DefaultDrawingColourFollowsTheTextColour) {
  // The pixel colour is the text code modulo 8: 12 gives 4, 11 gives 3, and both 15 and 31 give 7.
  struct Case {
    int code, colour;
  } cases[] = {{7, 7}, {12, 4}, {15, 7}, {0, 0}, {11, 3}, {31, 7}};
  for (const auto& c : cases) {
    s.set_text_color(c.code);
    dot(5, 5);
    EXPECT_EQ(s.pixel(5, 5), c.colour) << c.code;
  }
  // Only -1 stands for the default colour; -2 is refused like the too large 16.
  EXPECT_EQ(fatal_number([&] { dot(1, 1, 16); }), 5);
  EXPECT_EQ(fatal_number([&] { dot(1, 1, -2); }), 5);
}

TEST_F(ScreenPlane, LinesIncludeBothEndsAndMatchTheirReverse) {
  // The cases cover shallow and steep slopes, an exact diagonal, vertical and horizontal lines,
  // and ends given right to left or bottom to top.
  struct Case {
    int x1, y1, x2, y2;
  } cases[] = {{10, 10, 30, 17}, {10, 10, 17, 30}, {30, 10, 10, 15}, {5, 5, 25, 25},
               {10, 10, 10, 40}, {40, 12, 10, 12}, {0, 0, 3, 1},     {100, 50, 80, 60}};
  for (const auto& c : cases) {
    s.clear_screen();
    s.draw_line(c.x1, c.y1, c.x2, c.y2, 2);
    Pixels forward = pixels_of(s, 2);
    EXPECT_TRUE(forward.count({c.x1, c.y1}));
    EXPECT_TRUE(forward.count({c.x2, c.y2}));
    // A line has one pixel for each step along its longer axis. From (10, 10) to (30, 17) that is
    // max(20, 7) + 1 = 21, so gaps and doubled corners both show up in the count.
    int len = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
    EXPECT_EQ(forward.size(), static_cast<std::size_t>(len));
    // Drawing from the other end must round to the same pixels. If a tie were broken differently
    // in reverse, some pixels of colour 2 would survive.
    s.draw_line(c.x2, c.y2, c.x1, c.y1, 1);  // erase by drawing back
    EXPECT_TRUE(pixels_of(s, 2).empty()) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
  }
}

TEST_F(ScreenPlane, FarOffCoordinatesAreClippedSafely) {
  s.set_view(10, 10, 100, 100, -1, -1);
  // With no window the coordinates are offsets from (10, 10), so y = 50 is plane row 60. The ends
  // are far beyond the range of an int, yet the visible part has to be complete.
  s.draw_line(-1e30f, 50, 1e30f, 50, 2);  // through the viewport, across
  for (int x = 10; x <= 100; ++x) EXPECT_EQ(s.pixel(x, 60), 2) << x;
  EXPECT_EQ(s.pixel(9, 60), 0);
  EXPECT_EQ(s.pixel(101, 60), 0);
  s.draw_line(0, 0, 1e9f, 1e9f, 3);  // diagonal off to the far corner
  EXPECT_EQ(s.pixel(10, 10), 3);
  EXPECT_EQ(s.pixel(100, 100), 3);
  // For the not-a-number end no particular picture is expected; the call only has to return and
  // leave the plane outside the viewport alone. The radius 3e9 below is likewise larger than a
  // 32-bit int can hold.
  s.draw_line(-1e38f, -1e38f, std::nanf(""), 1e38f, 4);
  s.draw_circle(1e30f, 1e30f, 1e30f, 4);
  s.draw_circle(45, 45, 3e9f, 4);  // the viewport lies inside: nothing drawn
  s.fill_box(-1e30f, -1e30f, 1e30f, -5, 5);
  s.paint(1e30f, 0, 5, 6);
  s.draw_box(-1e20f, -1e20f, 1e20f, 1e20f, 6);
  EXPECT_EQ(s.pixel(5, 5), 0);  // outside the viewport nothing changed
  EXPECT_EQ(fatal_number([&] { s.draw_circle(20, 20, -3, 2); }), 5);
}

TEST_F(ScreenPlane, BoxesHaveTheirCornersAndClip) {
  s.draw_box(30, 20, 10, 5, 2);  // corners in any order
  EXPECT_EQ(s.pixel(10, 5), 2);
  EXPECT_EQ(s.pixel(30, 20), 2);
  EXPECT_EQ(s.pixel(10, 20), 2);
  EXPECT_EQ(s.pixel(30, 5), 2);
  EXPECT_EQ(s.pixel(20, 12), 0);
  // The box spans columns 10 to 30 and rows 5 to 20. Two rows of 21 pixels and two sides of 14,
  // with the corners counted once, make 70.
  EXPECT_EQ(pixels_of(s, 2).size(), 2u * 21 + 2u * 14);
  // The fill covers exactly the inside of the frame, columns 11 to 29 and rows 6 to 19, so both
  // corners of a filled box are included.
  s.fill_box(11, 6, 29, 19, 1);
  EXPECT_EQ(pixels_of(s, 1).size(), 19u * 14);
  // The game's sea band starts left of the screen and ends below it.
  s.fill_box(-50, 320, 640, 400, 1);
  EXPECT_EQ(s.pixel(0, 320), 1);
  EXPECT_EQ(s.pixel(639, 399), 1);
  EXPECT_EQ(s.pixel(0, 319), 0);
}

TEST_F(ScreenPlane, CircleRadiusIsScaledAlongX) {
  s.set_view(0, 0, 100, 50, -1, -1);
  s.set_window(0, 0, 200, 25);       // 2 units a pixel across, 0.5 down
  s.draw_circle(100, 12.5f, 20, 2);  // centre (50, 25), 10 pixels
  EXPECT_EQ(s.pixel(60, 25), 2);
  EXPECT_EQ(s.pixel(40, 25), 2);
  // The radius of 10 pixels found along x is used down the screen too. Scaled by y, 20 units would
  // be 40 pixels and the circle would become an ellipse.
  EXPECT_EQ(s.pixel(50, 35), 2);
  EXPECT_EQ(s.pixel(50, 15), 2);
  EXPECT_EQ(s.pixel(50, 25), 0);
  // A circle leaves the last point at its centre, not on the outline.
  EXPECT_EQ(s.last_x(), 50);
  EXPECT_EQ(s.last_y(), 25);
}

TEST_F(ScreenPlane, CircleOutlineIsRoundAndClosed) {
  for (int r : {0, 1, 2, 3, 6, 16, 17, 75}) {
    s.clear_screen();
    s.draw_circle(200, 200, static_cast<float>(r), 2);
    Pixels ring = pixels_of(s, 2);
    for (auto [x, y] : ring) {
      double d = std::hypot(x - 200, y - 200);
      // Each outline pixel may lie at most three quarters of a pixel from the true radius, which
      // allows for rounding to the grid but not for a flattened or bulging arc.
      EXPECT_LE(std::abs(d - r), 0.75) << r << " at " << x << "," << y;
    }
    // A fill from the centre stays inside the outline.
    if (r >= 2) {
      // The fill is the test for gaps: a single hole in the ring would let colour 5 out and reach
      // the pixels just beyond it. Radii below 2 are skipped because they enclose no more than the
      // centre pixel.
      s.paint(200, 200, 5, 2);
      EXPECT_EQ(s.pixel(200 + r + 1, 200), 0) << r;
      EXPECT_EQ(s.pixel(200, 200 - r - 1), 0) << r;
      EXPECT_EQ(s.pixel(200, 200), 5) << r;
      for (auto [x, y] : pixels_of(s, 5))
        EXPECT_LT(std::hypot(x - 200, y - 200), r) << r << " leaked at " << x << "," << y;
    }
  }
}

TEST_F(ScreenPlane, PaintFillsUpToTheBorderColour) {
  s.draw_box(10, 10, 50, 50, 4);
  s.draw_line(30, 11, 30, 49, 2);  // already the fill colour: filled through
  s.draw_line(20, 11, 20, 49, 6);  // another colour: filled over
  s.paint(15, 15, 2, 4);
  EXPECT_EQ(s.pixel(15, 15), 2);
  EXPECT_EQ(s.pixel(40, 40), 2);
  EXPECT_EQ(s.pixel(20, 30), 2);
  EXPECT_EQ(s.pixel(10, 10), 4);
  EXPECT_EQ(s.pixel(51, 30), 0);
  // The inside runs from 11 to 49 both ways, 39 by 39. Both inner lines count, since neither has
  // the border colour 4 and the fill passes through them.
  EXPECT_EQ(pixels_of(s, 2).size(), 39u * 39);

  // A seed on the border colour fills nothing; border -1 is the fill colour.
  int before = static_cast<int>(pixels_of(s, 7).size());
  s.paint(10, 30, 7, 4);
  EXPECT_EQ(static_cast<int>(pixels_of(s, 7).size()), before);
  s.clear_screen();
  s.draw_box(100, 100, 120, 120, 7);
  // The frame has the fill colour 7, so with border -1 it stops the fill.
  s.paint(110, 110, 7, -1);
  EXPECT_EQ(s.pixel(110, 110), 7);
  EXPECT_EQ(s.pixel(99, 110), 0);
  s.paint(100, 100, 7, -1);  // on its own border: nothing
  EXPECT_EQ(s.pixel(99, 110), 0);
}

TEST_F(ScreenPlane, PaintStopsAtTheViewportEdge) {
  s.set_view(100, 100, 150, 120, -1, -1);
  // No pixel has the border colour 4, so the viewport alone limits the fill. The seed is pixel
  // (105, 105), and columns 100 to 150 by rows 100 to 120 make 51 by 21 pixels.
  s.paint(5, 5, 3, 4);
  EXPECT_EQ(pixels_of(s, 3).size(), 51u * 21);
  EXPECT_EQ(s.pixel(99, 100), 0);
  EXPECT_EQ(s.pixel(151, 120), 0);
}

// The sonar refresh of every turn: the white disc inside the red ring is
// painted again over the old echo and the blue-broken centre mark.
TEST_F(ScreenPlane, PaintWipesTheSonarScope) {
  // Here 900 units cover 150 pixel steps, 6 units a pixel. The centre (6450, 750) falls on pixel
  // (505, 195) and the radius of 450 becomes 75 pixels.
  s.set_window(6000, 300, 6900, 1200);
  s.set_view(430, 120, 580, 270, -1, -1);
  s.draw_circle(6450, 750, 450, 2);
  s.paint(6450, 750, 7, 2);
  s.draw_circle(6450, 750, 5, 2);
  s.draw_line(6450, 750, 6450 + 200, 750 - 150, 0);  // an echo
  // Colour 2 is the border of the next paint, so the small ring drawn earlier would hold that
  // paint in around the centre. Drawing over it in colour 1 opens it, and the paint then reaches
  // the outer ring.
  s.draw_circle(6450, 750, 5, 1);
  s.paint(6450, 750, 7, 2);
  s.draw_circle(6450, 750, 5, 2);
  EXPECT_TRUE(pixels_of(s, 0).size() > 0);  // outside the ring is untouched
  for (auto [x, y] : pixels_of(s, 0)) {
    // Black may remain only in the corners of the square viewport, outside the ring of radius 75.
    // The limit of 74 leaves one pixel for rounding.
    EXPECT_GT(std::hypot(x - 505, y - 195), 74.0) << "echo left at " << x << "," << y;
  }
  EXPECT_TRUE(pixels_of(s, 1).empty());
  EXPECT_EQ(s.pixel(505, 195), 7);  // inside the one-pixel centre ring
}

TEST_F(ScreenPlane, TileColoursFollowThePlanes) {
  const Bytes tile = {
      85, 85, 85, static_cast<char>(170), static_cast<char>(170), static_cast<char>(170)};
  s.draw_box(15, 9, 60, 30, 7);
  s.paint_tile(20, 20, tile, -1);  // border -1: the default colour, white
  // Row 1 of the tile on even rows, alternating 8 and 7 from x = 0 mod 8.
  for (int x = 16; x <= 59; ++x) {
    EXPECT_EQ(s.pixel(x, 10), x % 2 == 0 ? 8 : 7) << x;
    // A tile row is four bytes, one for each colour bit, lowest first. The second row here has
    // only two bytes and the absent ones count as 0, so a set bit gives 1 + 2 = 3 and a clear one
    // gives 0.
    EXPECT_EQ(s.pixel(x, 11), x % 2 == 0 ? 3 : 0) << x;
  }
  EXPECT_EQ(s.pixel(16, 12), 8);
  EXPECT_EQ(s.pixel(15, 12), 7);  // the border
  EXPECT_EQ(s.pixel(14, 12), 0);

  struct Case {
    Bytes tile;
    int even_colour, odd_colour;
  } cases[] = {
      {Bytes{static_cast<char>(0xFF)}, 1, 1},  // short row: red, green, intensity 0
      {Bytes{0, 0, 0, static_cast<char>(0xFF)}, 8, 8},
      {Bytes{0, 0, static_cast<char>(0xAA), 0x55}, 4, 8},
  };
  for (const auto& c : cases) {
    s.clear_screen();
    s.draw_box(100, 100, 140, 120, 7);
    s.paint_tile(110, 110, c.tile, 7);
    // Column 104 is a multiple of 8 and takes the highest bit of each tile byte; column 105 takes
    // the next bit down.
    EXPECT_EQ(s.pixel(104, 105), c.even_colour);
    EXPECT_EQ(s.pixel(105, 105), c.odd_colour);
  }
  EXPECT_EQ(fatal_number([&] { s.paint_tile(110, 110, Bytes(257, 'x'), 7); }), 5);
  EXPECT_EQ(fatal_number([&] { s.paint_tile(110, 110, Bytes(), 7); }), 5);
  // A tile of 256 bytes is the longest accepted; 0 here means that no fatal error was raised. One
  // byte more, or none at all, gives error 5.
  EXPECT_EQ(fatal_number([&] { s.paint_tile(110, 110, Bytes(256, 'x'), 7); }), 0);
}

TEST_F(ScreenPlane, TilePatternRepeatsByRowCountDown) {
  // Three rows: blue, red, green.
  const Bytes tile = {static_cast<char>(0xFF), 0, 0, 0, 0, static_cast<char>(0xFF), 0, 0, 0, 0,
                      static_cast<char>(0xFF), 0};
  s.draw_box(0, 0, 20, 20, 7);
  s.paint_tile(5, 5, tile, 7);
  // The tile row is the plane row modulo 3, wherever the seed or the box lies: row 1 gives colour
  // 2, row 2 gives 4 and row 3 gives 1 again.
  for (int y = 1; y <= 19; ++y) EXPECT_EQ(s.pixel(5, y), 1 << (y % 3)) << y;
}

// Filling a box over itself marks nothing; one odd pixel anywhere in a row,
// in the row's whole words or in its last few pixels, marks that row alone.
TEST_F(ScreenPlane, BoxFillMarksOnlyTheRowsItChanges) {
  for (int x : {5, 6, 12, 13, 20, 28, 29, 30}) {
    s.fill_box(5, 100, 30, 140, 3);
    s.draw_line(static_cast<float>(x), 120, static_cast<float>(x), 120, 6);
    s.clear_dirty();
    s.fill_box(5, 100, 30, 140, 3);
    // The marked rows are a half-open range, so the single row 120 reads as 120 to 121, and equal
    // ends mean that nothing is marked.
    EXPECT_EQ(s.dirty_plane_y0(), 120) << x;
    EXPECT_EQ(s.dirty_plane_y1(), 121) << x;
    EXPECT_EQ(s.pixel(x, 120), 3) << x;
    s.clear_dirty();
    s.fill_box(5, 100, 30, 140, 3);
    EXPECT_EQ(s.dirty_plane_y0(), s.dirty_plane_y1()) << x;
  }
  EXPECT_EQ(s.pixel(4, 120), 0);
  EXPECT_EQ(s.pixel(31, 120), 0);
}

// A plain breadth-first fill to hold the scanline fill against: every pixel
// 4-connected to the seed inside the view and not of the border colour takes
// colour_at(x, y).
struct ReferenceFill {
  int x1, y1, x2, y2;  // the view, corners included
  std::vector<std::uint8_t> run(const Screen& s, int sx, int sy, int border,
                                const std::function<int(int, int)>& colour_at) const {
    std::vector<std::uint8_t> out(s.plane(), s.plane() + kPlaneWidth * kPlaneHeight);
    // Visited pixels are tracked apart from their colours because the fill may use the border's
    // colour, or the colour a pixel already has.
    std::vector<bool> seen(out.size());
    auto inside = [&](int x, int y) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; };
    std::queue<std::pair<int, int>> todo;
    if (inside(sx, sy) && out[sy * kPlaneWidth + sx] != border) {
      seen[sy * kPlaneWidth + sx] = true;
      todo.push({sx, sy});
    }
    while (!todo.empty()) {
      auto [x, y] = todo.front();
      todo.pop();
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        int nx = x + dx, ny = y + dy, i = ny * kPlaneWidth + nx;
        // The bounds test must come first, as the index can be negative or wrap into the next row.
        // A pixel not yet seen still has its old colour in the copy, since painting happens only
        // after a pixel leaves the queue.
        if (!inside(nx, ny) || seen[i] || out[i] == border) continue;
        seen[i] = true;
        todo.push({nx, ny});
      }
      out[y * kPlaneWidth + x] = static_cast<std::uint8_t>(colour_at(x, y));
    }
    return out;
  }
};

// Random pictures of lines, boxes, circles and dots in few colours, so that
// regions are ragged, split and full of holes and of the fill's own colour.
TEST_F(ScreenPlane, PaintMatchesAPlainFillOnRandomPictures) {
  // A fixed seed repeats the same pictures on each run with a given standard library, so a failing
  // round number can be reproduced.
  std::mt19937 rng(20240607);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 300; ++round) {
    // Besides blanking the plane, this drops the viewport of the previous round, so the shapes are
    // drawn over the whole plane again.
    s.init_screen();
    const int border = uniform(0, 7);
    // One time in four the colour is any of 0 to 7; otherwise it is evenly the border colour or 0.
    // That yields many real barriers with open space between them.
    auto colour = [&] { return uniform(0, 3) == 0 ? uniform(0, 7) : uniform(0, 1) ? border : 0; };
    for (int shape = uniform(0, 120); shape > 0; --shape) {
      float ax = static_cast<float>(uniform(-20, 660)), ay = static_cast<float>(uniform(-20, 420));
      float bx = ax + static_cast<float>(uniform(-200, 200));
      float by = ay + static_cast<float>(uniform(-200, 200));
      switch (uniform(0, 4)) {
        case 0:
          s.draw_box(ax, ay, bx, by, colour());
          break;
        case 1:
          s.draw_circle(ax, ay, static_cast<float>(uniform(0, 120)), colour());
          break;
        case 2:
          s.fill_box(ax, ay, ax + static_cast<float>(uniform(0, 6)), ay, colour());
          break;
        default:
          s.draw_line(ax, ay, bx, by, colour());
      }
    }
    // The far corner is drawn afterwards, starting from the near one, so the viewport is never
    // reversed. Every fifth round uses the whole plane instead.
    ReferenceFill ref{uniform(0, 639), uniform(0, 399), 0, 0};
    ref.x2 = uniform(ref.x1, 639);
    ref.y2 = uniform(ref.y1, 399);
    if (round % 5 == 0) ref = {0, 0, 639, 399};
    s.set_view(ref.x1, ref.y1, ref.x2, ref.y2, -1, -1);
    const int sx = uniform(ref.x1, ref.x2), sy = uniform(ref.y1, ref.y2);
    // Every seventh round fills with the border colour itself, where freshly painted pixels look
    // just like the barrier.
    const int fill = round % 7 == 0 ? border : uniform(0, 7);

    std::vector<std::uint8_t> expected;
    // Clearing comes after the shapes and the viewport, so the marks and the revision checked
    // below belong to the paint alone.
    s.clear_dirty();
    const auto before_revision = s.revision();
    const std::vector<std::uint8_t> before(s.plane(), s.plane() + kPlaneWidth * kPlaneHeight);
    if (round % 4 == 3) {
      Bytes tile;
      for (int n = uniform(1, 12); n > 0; --n) tile += static_cast<char>(uniform(0, 255));
      // Rounds up to whole rows: a tile of 5 bytes has (5 + 3) / 4 = 2 rows, the second with one
      // byte.
      const int rows = static_cast<int>((tile.size() + 3) / 4);
      // The reference has to run before the paint, because it takes its starting picture from the
      // live plane.
      expected = ref.run(s, sx, sy, border, [&](int x, int y) {
        int c = 0;
        for (int p = 0; p < 4; ++p) {
          std::size_t k = static_cast<std::size_t>((y % rows) * 4 + p);
          if (k < tile.size() && (static_cast<std::uint8_t>(tile[k]) & (0x80 >> (x % 8))))
            c |= 1 << p;
        }
        return c;
      });
      s.paint_tile(static_cast<float>(sx - ref.x1), static_cast<float>(sy - ref.y1), tile, border);
    } else {
      expected = ref.run(s, sx, sy, border, [&](int, int) { return fill; });
      s.paint(static_cast<float>(sx - ref.x1), static_cast<float>(sy - ref.y1), fill, border);
    }

    auto wrong = std::mismatch(expected.begin(), expected.end(), s.plane()).first;
    if (wrong != expected.end()) {
      const auto i = static_cast<int>(wrong - expected.begin());
      FAIL() << "round " << round << ": pixel " << i % kPlaneWidth << "," << i / kPlaneWidth
             << " is " << int{s.plane()[i]} << ", not " << int{*wrong};
    }
    // These start values mean that no row has changed. Pixels are visited in row order, so the
    // last change seen is also the lowest on the screen.
    int changed_y0 = kPlaneHeight, changed_y1 = -1;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (expected[i] == before[i]) continue;
      changed_y0 = std::min(changed_y0, static_cast<int>(i / kPlaneWidth));
      changed_y1 = static_cast<int>(i / kPlaneWidth);
    }
    // A paint that alters no pixel must leave the revision and the marks as they were; otherwise
    // the marks must fit the changed rows exactly.
    if (changed_y1 < 0) {
      EXPECT_EQ(s.revision(), before_revision) << "round " << round;
      EXPECT_EQ(s.dirty_plane_y0(), s.dirty_plane_y1()) << "round " << round;
    } else {
      EXPECT_GT(s.revision(), before_revision) << "round " << round;
      EXPECT_EQ(s.dirty_plane_y0(), changed_y0) << "round " << round;
      EXPECT_EQ(s.dirty_plane_y1(), changed_y1 + 1) << "round " << round;
    }
  }
}

TEST_F(ScreenPlane, ChangesMarkTheirPixelRows) {
  s.clear_dirty();
  auto before = s.revision();
  s.draw_line(5, 100, 50, 110, 2);
  EXPECT_EQ(s.dirty_plane_y0(), 100);
  EXPECT_EQ(s.dirty_plane_y1(), 111);
  EXPECT_GT(s.revision(), before);
  EXPECT_EQ(s.dirty_text_rows(), 0u);

  s.clear_dirty();
  before = s.revision();
  s.draw_line(5, 100, 50, 110, 2);  // the same line again changes nothing
  s.fill_box(0, 300, 10, 310, 0);
  EXPECT_EQ(s.dirty_plane_y0(), s.dirty_plane_y1());
  EXPECT_EQ(s.revision(), before);

  s.paint(300, 300, 3, 2);
  // The short line does not enclose the seed, so the fill flows round it and reaches the first and
  // the last row.
  EXPECT_EQ(s.dirty_plane_y0(), 0);
  EXPECT_EQ(s.dirty_plane_y1(), kPlaneHeight);
}

}  // namespace
}  // namespace escort
