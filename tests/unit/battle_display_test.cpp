// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "display/battle_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fake_host.h"
#include "screen/colours.h"
#include "screen/text_codec.h"
#include "shell/battle_setup.h"
#include "shell/destroyer_step.h"

namespace escort {
namespace {

using testing::FakeHost;

// A battle screen as set up, with the destroyer at (600, 470) and both
// U-boats placed by the test.
struct BattleDisplay : ::testing::Test {
  // Members are built in the order they are declared, and each of these is built from the one
  // above it, so the order must stay.
  FakeHost host;
  Screen screen{host};
  Game g{screen};

  void SetUp() override {
    screen.init_screen();
    g.s.wait_factor = 0;
    g.s.uboat_color = 2;
    g.s.beginner_label = "ＯＦＦ"_sj;
    g.s.torpedo_step(1) = 1;
    g.s.torpedo_step(2) = 1;
    g.s.cursor_row = 1;
    g.s.cursor_col = 3;
    setup_battle(g);
    // The U-boats are placed after setup_battle, over 2000 m from the destroyer and off the first
    // plot page. Neither gives an echo or a symbol until a test moves it nearer.
    place(1, 2000, 2000);
    place(2, -2000, -2000);
  }

  // Ships 1 and 2 are the U-boats, 3 the destroyer. All ten track points get the same place, so
  // the ship has no visible trail; point 1 is the current position.
  void place(int k, float x, float y) {
    for (int t = 1; t <= 10; ++t) {
      g.s.ship_x(k, t) = x;
      g.s.ship_y(k, t) = y;
    }
  }

  // Row r from column c to the end, trailing blanks removed, as UTF-8.
  std::string text(int r, int c) {
    // A double-byte character fills two cells, so the raw bytes are gathered first and converted
    // together.
    std::string bytes;
    for (int col = c; col <= kTextCols; ++col) bytes += static_cast<char>(screen.cell(r, col).byte);
    // In a blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole string is erased
    // and the result is empty.
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return utf8_of(bytes);
  }
  int attr(int r, int c) { return screen.cell(r, c).attr; }

  // Pixel of a world point on the plot at page (px, py), 3 m per pixel.
  std::uint8_t plot_pixel(float wx, float wy, float px = 0, float py = 0) {
    // The plot's top left corner is pixel (2, 70), and a page step moves the view 400 m across or
    // 300 m down. World point (600, 489) on page (0, 0) is pixel (202, 233).
    return screen.pixel(2 + static_cast<int>((wx - px * 400) / 3),
                        70 + static_cast<int>((wy - py * 300) / 3));
  }

  // Pixel of the sonar scope at an offset (metres) from the destroyer.
  std::uint8_t scope_pixel(float dx, float dy) {
    // The scope's centre is pixel (505, 195) at 6 m per pixel, so an offset of 18 m is three
    // pixels.
    return screen.pixel(505 + static_cast<int>(dx / 6), 195 + static_cast<int>(dy / 6));
  }
};

TEST_F(BattleDisplay, PanelRowsShowTheStateInTheirFields) {
  g.s.turn = 7;
  g.s.charges_left = 100;
  g.s.hedgehogs_left = 3;
  // Damage is counted from five hit points: 5 left is 0 %, 3 left is (5 - 3) / 5 = 40 %.
  g.s.uboat_hp(1) = 5;
  g.s.uboat_hp(2) = 3;
  g.s.destroyer_speed = 0;
  g.s.destroyer_heading = -165;
  draw_status_panel(g);
  // Numbers are right-aligned in five columns after the equals sign, so 7 has four blanks before
  // it and -165 one.
  EXPECT_EQ(text(1, 52), "ターン数      =    7");
  EXPECT_EQ(text(2, 52), "爆雷残数      =  100 発");
  EXPECT_EQ(text(3, 52), "ﾍｯｼﾞﾎｯｸﾞ残数  =    3 回");
  EXPECT_EQ(text(4, 52), "敵潜 1ダメージ=    0 %");
  EXPECT_EQ(text(5, 52), "敵潜 2ダメージ=   40 %");
  EXPECT_EQ(text(6, 52), "現在速力      =    0 ノット");
  EXPECT_EQ(text(7, 52), "現在角度      = -165 度");
  EXPECT_EQ(attr(4, 52), 7);
}

TEST_F(BattleDisplay, SonarThresholds) {
  // The cases stand on both sides of each limit: 31 to 449 m gives a range and an echo, 30 is too
  // close and 450 too far. The last one shows that the echo returns after a case without one.
  struct Case {
    float range;
    const char* line;
    bool echo;
  } cases[] = {
      {30, "敵潜 1：探知不能", false},      {31, "敵潜 1との距離   31 m", true},
      {449, "敵潜 1との距離  449 m", true}, {450, "敵潜 1：探知範囲外", false},
      {200, "敵潜 1との距離  200 m", true},
  };
  for (const auto& c : cases) {
    // Due east on the destroyer's own y, so the distance is exactly c.range and the probe 18 m
    // east lies on the echo line.
    place(1, 600 + c.range, 470);
    draw_status_panel(g);
    EXPECT_EQ(g.s.uboat_range(1), c.range);
    EXPECT_EQ(text(18, 55), c.line) << c.range;
    EXPECT_EQ(scope_pixel(18, 0), c.echo ? 0 : 7) << "echo line for " << c.range;
  }
}

TEST_F(BattleDisplay, RangeIsTheFlooredDistance) {
  place(1, 600 + 100, 470 + 102);  // 142.84 m: floored, not rounded
  draw_status_panel(g);
  EXPECT_EQ(g.s.uboat_range(1), 142);
  EXPECT_EQ(text(18, 55), "敵潜 1との距離  142 m");
  // y grows to the south, so this U-boat lies to the south-east and its echo passes close to equal
  // offsets in x and y. The mirrored point to the south-west must keep the scope's colour 7.
  EXPECT_EQ(scope_pixel(60, 60), 0) << "the echo points toward the U-boat";
  EXPECT_EQ(scope_pixel(-60, 60), 7);
}

TEST_F(BattleDisplay, BlindSonarShowsUndetectableAtAnyRangeAndNoEcho) {
  place(1, 600 + 200, 470);
  place(2, 600, 470 - 1000);
  draw_status_panel(g);
  // The echo has to be there first, or the later check that it was wiped would prove nothing.
  ASSERT_EQ(scope_pixel(18, 0), 0);
  g.s.sonar_blind = 1;
  draw_status_panel(g);
  EXPECT_EQ(text(18, 55), "敵潜 1：探知不能");
  // At 1000 m this U-boat would otherwise read as out of range; blindness goes before distance.
  // The range itself is still worked out, as the last check shows.
  EXPECT_EQ(text(19, 55), "敵潜 2：探知不能");
  EXPECT_EQ(scope_pixel(18, 0), 7) << "the old echo is wiped by the refill";
  EXPECT_EQ(g.s.uboat_range(2), 1000);
}

TEST_F(BattleDisplay, SunkUboatShowsInReverseRedAndKeepsItsRange) {
  place(1, 600 + 100, 470);
  draw_status_panel(g);
  g.s.uboat_hp(1) = 0;
  // The U-boat is moved after it sank, so a range worked out again would be 300 and not the 100
  // expected below.
  place(1, 600 + 300, 470);
  draw_status_panel(g);
  EXPECT_EQ(text(4, 52), "敵潜 1ダメージ=  撃沈");
  EXPECT_EQ(attr(4, 52), 12);
  // Column 70 falls within 撃沈, so the value is coloured as well as the label.
  EXPECT_EQ(attr(4, 70), 12);
  EXPECT_EQ(text(18, 55), "敵潜 1：撃沈");
  EXPECT_EQ(attr(18, 55), 12);
  EXPECT_EQ(g.s.uboat_range(1), 100);
  EXPECT_EQ(scope_pixel(24, 0), 7) << "no echo for a sunk U-boat";
  // The panel must put the text colour back to 7, or whatever is printed next would come out in
  // red.
  EXPECT_EQ(screen.text_color(), 7);
}

TEST_F(BattleDisplay, PanelLeavesThePlotSelected) {
  draw_status_panel(g);
  // The box is given in metres: 3 m make one pixel from the plot's corner (2, 70), so it covers
  // (2, 70) to (3, 71). Code that draws after the panel can therefore go on using world
  // coordinates.
  screen.fill_box(0, 0, 3, 3, 6);
  EXPECT_EQ(screen.pixel(2, 70), 6);
  EXPECT_EQ(screen.pixel(3, 71), 6);
}

struct DestroyerStep : BattleDisplay {
  void step() {
    // The step reads the command menu, so a Return must be waiting; it leaves the order under the
    // cursor as it is.
    host.type("\r");
    destroyer_step(g);
  }
};

TEST_F(DestroyerStep, TurnCountsTo9999ThenStartsAtOne) {
  // One short of the limit, so that two steps show both the last number and the start over at 1.
  g.s.turn = 9998;
  step();
  EXPECT_EQ(g.s.turn, 9999);
  step();
  EXPECT_EQ(g.s.turn, 1);
  draw_status_panel(g);
  EXPECT_EQ(text(1, 52), "ターン数      =    1");
}

TEST_F(DestroyerStep, MovesByFlooredComponentsWithinTheSeaArea) {
  // Each component is floored on its own, then added to x or taken from y: 10 knots at 45 degrees
  // is 7.07, giving 607 and 463. The sine of -180 degrees comes out a hair below zero and floors
  // to -1, hence 599 where +180 degrees leaves 600.
  struct Case {
    float x, y, heading, speed;
    // A move past the edge stops on it: 3899 + 21 becomes 3900 and -2760 - 21 becomes -2770. The
    // sea area runs from -2770 to 3900 in x and from -2070 to 2970 in y.
    float after_x, after_y;
  } cases[] = {
      {600, 470, 0, 15, 600, 455}, {600, 470, -180, 15, 599, 485}, {600, 470, 180, 15, 600, 485},
      {3899, 0, 90, 21, 3900, 0},  {-2760, 0, -90, 21, -2770, 0},  {0, -2060, 0, 21, 0, -2070},
      {0, 2960, 180, 21, 0, 2970}, {600, 470, 45, 10, 607, 463},   {600, 470, 0, 0, 600, 470},
  };
  for (const auto& c : cases) {
    place(3, c.x, c.y);
    g.s.destroyer_heading = c.heading;
    g.s.destroyer_speed = c.speed;
    step();
    EXPECT_EQ(g.s.ship_x(3, 1), c.after_x) << c.x << "," << c.y << " heading " << c.heading;
    EXPECT_EQ(g.s.ship_y(3, 1), c.after_y) << c.x << "," << c.y << " heading " << c.heading;
    // Point 2 of the track holds the position before the step.
    EXPECT_EQ(g.s.ship_x(3, 2), c.x);
    EXPECT_EQ(g.s.ship_y(3, 2), c.y);
  }
}

TEST_F(DestroyerStep, ObeysTheStandingOrdersBeforeMoving) {
  // The cursor stands on the rudder order, so Return keeps it.
  g.s.cursor_col = 4;
  g.s.order_col(1) = 4;
  g.s.chosen(1) = "右舵"_sj;
  g.s.chosen(2) = "増速"_sj;
  // Rudder and speed change first, from heading 0 and 15 knots to 15 degrees and 17 knots. Had the
  // ship moved before that, it would stand at (600, 455).
  step();
  EXPECT_EQ(g.s.destroyer_heading, 15);
  EXPECT_EQ(g.s.destroyer_speed, 17);
  EXPECT_EQ(g.s.ship_x(3, 1), 600 + 4);   // 17 sin 15 = 4.4
  EXPECT_EQ(g.s.ship_y(3, 1), 470 - 16);  // 17 cos 15 = 16.4
}

TEST_F(DestroyerStep, OutlineCornersFollowTheHeading) {
  struct Case {
    float heading;
    // Offsets from the destroyer's position, in metres. Corner 1 is the bow, 35 m ahead, and
    // corners 3 and 4 are the two ends of the stern.
    float corner_dx[5], corner_dy[5];
  } cases[] = {
      {0, {0, 4, 4, -5, -5}, {-35, -24, 25, 25, -24}},
      // Floored on their own, the corners are not a plain rotation.
      {90, {35, 24, -25, -25, 24}, {0, 5, 5, -4, -4}},
      {-180, {-1, -5, -5, 4, 4}, {35, 25, -24, -24, 25}},
  };
  for (const auto& c : cases) {
    g.s.destroyer_heading = c.heading;
    g.s.destroyer_speed = 0;
    step();
    for (int i = 1; i <= 5; ++i) {
      EXPECT_EQ(g.s.outline_x(i, 1) - g.s.ship_x(3, 1), c.corner_dx[i - 1])
          << "corner " << i << " heading " << c.heading;
      EXPECT_EQ(g.s.outline_y(i, 1) - g.s.ship_y(3, 1), c.corner_dy[i - 1])
          << "corner " << i << " heading " << c.heading;
      // By the end of a step slot 2, the outline of the turn before, has caught up with slot 1.
      // The heading changes from case to case, so the match cannot be left over from the last one.
      EXPECT_EQ(g.s.outline_x(i, 2), g.s.outline_x(i, 1));
      EXPECT_EQ(g.s.outline_y(i, 2), g.s.outline_y(i, 1));
    }
  }
}

TEST_F(DestroyerStep, OldSymbolIsErasedAndTheNewOnePainted) {
  // The stern lies at 470 + 25 = 495, so y 489 is inside the hull. After the move it lies at 455 +
  // 25 = 480, which leaves 489 to the sea, and the bow reaches 455 - 35 = 420.
  ASSERT_EQ(plot_pixel(600, 489), 2) << "the hull as set up";
  step();  // 15 knots north: (600, 455)
  EXPECT_EQ(plot_pixel(600, 489), 1) << "old stern, now sea";
  EXPECT_EQ(plot_pixel(600, 456), 2) << "new hull";
  EXPECT_EQ(plot_pixel(600, 420), 4) << "new bow corner";
}

TEST_F(DestroyerStep, BeginnerTableKeepsASunkUboatsLastValues) {
  g.s.beginner_label = "ＯＮ"_sj;
  g.s.uboat_depth(1) = 50;
  g.s.uboat_speed(1) = 6;
  g.s.uboat_heading(1) = -30;
  g.s.uboat_depth(2) = 95;
  g.s.uboat_speed(2) = 8;
  g.s.uboat_heading(2) = 180;
  step();
  EXPECT_EQ(text(6, 1), "            深度  速度  角度");
  EXPECT_EQ(text(7, 1), "Uボート 1：   50     6   -30");
  EXPECT_EQ(text(8, 1), "Uボート 2：   95     8   180");

  g.s.uboat_hp(2) = 0;
  // This new depth must not show, since the U-boat is sunk by now. The other one's change to 55
  // proves that the table was drawn again.
  g.s.uboat_depth(2) = 10;
  g.s.uboat_depth(1) = 55;
  step();
  EXPECT_EQ(text(7, 1), "Uボート 1：   55     6   -30");
  EXPECT_EQ(text(8, 1), "Uボート 2：   95     8   180");
}

TEST_F(DestroyerStep, NoBeginnerTableWhenOff) {
  // SetUp leaves beginner_label at ＯＦＦ, so the rows of the table stay blank.
  step();
  EXPECT_EQ(text(6, 1), "");
  EXPECT_EQ(text(7, 1), "");
}

struct TacticalPlot : BattleDisplay {};

TEST_F(TacticalPlot, ScrolledPageMovesThePlotAndTheThumbs) {
  g.s.plot_page_x = 1;
  draw_tactical_plot(g);
  EXPECT_EQ(plot_pixel(601, 450, 1, 0), 2) << "the destroyer on the page";
  // Pixels 240 and 170 swap colours between the two pages, so together they show the thumb both
  // drawn in its new place and erased from the old one.
  EXPECT_EQ(screen.pixel(240, 382), 2) << "horizontal thumb over x 400..1534";
  EXPECT_EQ(screen.pixel(170, 382), 1);
  EXPECT_EQ(screen.pixel(392, 220), 2) << "vertical thumb over y 0..900";
  EXPECT_EQ(screen.pixel(392, 100), 1);
  EXPECT_EQ(screen.pixel(1, 200), 2) << "the plot's red frame";

  g.s.plot_page_x = 0;
  g.s.plot_page_y = -1;
  draw_tactical_plot(g);
  // Page -1 begins at y = -300, so the unmoved destroyer now appears 100 pixels lower.
  EXPECT_EQ(plot_pixel(601, 450, 0, -1), 2);
  EXPECT_EQ(screen.pixel(240, 382), 1) << "horizontal thumb back over x 0..1134";
  EXPECT_EQ(screen.pixel(170, 382), 2);
  EXPECT_EQ(screen.pixel(392, 180), 2) << "vertical thumb over y -300..600";
  EXPECT_EQ(screen.pixel(392, 240), 1);
}

TEST_F(TacticalPlot, UboatsOnlyWhenAfloatHeardAndShown) {
  // The first case has all that is needed for a U-boat to show. The other three change one
  // condition each: a blind sonar, no hit points, or colour 1, which is the sea's own.
  struct Case {
    float blind, hp, colour;
    int expected;
  } cases[] = {{0, 5, 2, 2}, {1, 5, 2, 1}, {0, 0, 2, 1}, {0, 5, 1, 1}};
  for (const auto& c : cases) {
    place(1, 300, 300);  // pixel (102, 170), ring radius 2
    g.s.sonar_blind = c.blind;
    g.s.uboat_hp(1) = c.hp;
    g.s.uboat_color = c.colour;
    draw_tactical_plot(g);
    EXPECT_EQ(screen.pixel(104, 170), c.expected)
        << "blind " << c.blind << " hp " << c.hp << " colour " << c.colour;
  }
}

// A salvo launched this turn: run points 1 and 2 computed, torpedo_step 3.
TEST_F(TacticalPlot, TorpedoHeadsAtTheNewestRunPoint) {
  // torpedo_step is one past the newest run point, so 3 means that points 1 and 2 hold values.
  g.s.torpedo_step(1) = 3;
  g.s.salvo_size(1) = 2;
  // The first index is the torpedo, the second its run point. Torpedo 1 runs 39 m north, 13 pixels
  // up from (102, 170) to (102, 157); torpedo 2 runs as far east, to (115, 170).
  g.s.torpedo_x(1, 1) = 300, g.s.torpedo_y(1, 1) = 300;
  g.s.torpedo_x(1, 2) = 300, g.s.torpedo_y(1, 2) = 261;
  g.s.torpedo_x(2, 1) = 300, g.s.torpedo_y(2, 1) = 300;
  g.s.torpedo_x(2, 2) = 339, g.s.torpedo_y(2, 2) = 300;
  g.s.uboat_color = 1;
  draw_tactical_plot(g);
  EXPECT_EQ(screen.pixel(103, 157), 4) << "head ring of torpedo 1";
  EXPECT_EQ(screen.pixel(102, 165), 4) << "trail of torpedo 1";
  EXPECT_EQ(screen.pixel(115, 171), 4) << "head ring of torpedo 2";
  EXPECT_EQ(screen.pixel(108, 170), 4) << "trail of torpedo 2";
  // A ring round the launch point (102, 170) would cover this pixel, which neither trail touches.
  EXPECT_EQ(screen.pixel(102, 171), 1) << "no head at the launch point";
}

// What the turns drew piece by piece, redrawn whole after a scroll: the
// destroyer's track from point 3 to 9 and its wake from the stern corners,
// a U-boat's trail to its tenth point, a torpedo's whole trail, both rings.
TEST_F(TacticalPlot, RedrawnWholeAfterAScroll) {
  GameState& s = g.s;
  // Points lie 30 m apart, so point 3 is at y 530, point 9 at 710 and point 10 at 740.
  for (int t = 2; t <= 10; ++t) s.ship_y(3, t) = 470 + 30 * (t - 1);  // it came from the south
  for (int i = 1; i <= 5; ++i) {
    // The corners a turn ago, 300 m off: the wake starts at the current ones.
    s.outline_x(i, 2) = s.outline_x(i, 1) - 300;
    s.outline_y(i, 2) = s.outline_y(i, 1) - 300;
  }
  for (int t = 1; t <= 10; ++t) {
    s.ship_x(1, t) = 300 + 30 * (t - 1);
    s.ship_y(1, t) = 150;
  }
  // Five run points, from y 750 north to 590 in steps of 40 m.
  g.s.torpedo_step(1) = 6;
  g.s.salvo_size(1) = 1;
  for (int p = 1; p <= 5; ++p) {
    s.torpedo_x(1, p) = 900;
    s.torpedo_y(1, p) = 750 - 40 * (p - 1);
  }
  s.hedgehog_splash = 1;
  s.hedgehog_right = 0;
  s.hedgehog_left = 1;
  s.hedgehog_x(2) = 300, s.hedgehog_y(2) = 600;
  draw_tactical_plot(g);
  // Trail probes lie midway between two points, so a line must join them: track 3-4 runs from 530
  // to 560 and is probed at 545.
  struct Probe {
    const char* what;
    float x, y;
    int colour;
  } probes[] = {
      {"track 3-4", 600, 545, kGreen},         {"track 8-9", 600, 695, kGreen},
      {"no track 9-10", 600, 725, kSea},       {"U-boat trail 1-2", 315, 150, kRed},
      {"U-boat trail 2-3", 345, 150, kRed},    {"U-boat trail 9-10", 555, 150, kRed},
      {"torpedo trail 1-2", 900, 730, kGreen}, {"torpedo trail 4-5", 900, 610, kGreen},
      {"left ring", 300 + 48, 600, kRed},
  };
  for (const Probe& p : probes) EXPECT_EQ(plot_pixel(p.x, p.y), p.colour) << p.what;
  // Nothing green between the old corners and the new wake.
  auto green_in = [this](float x1, float y1, float x2, float y2) {
    int n = 0;
    // Steps of 3 m are one pixel, so the scan skips none in the rectangle.
    for (float y = y1; y <= y2; y += 3)
      for (float x = x1; x <= x2; x += 3) n += plot_pixel(x, y) == kGreen;
    return n;
  };
  // One stale coordinate is enough to start the wake near (300, 495) or (600, 195), and the two
  // rectangles catch one case each. They stay clear of the hull, whose bow is at y 435.
  EXPECT_EQ(green_in(200, 190, 560, 525), 0) << "a wake from an old corner's x";
  EXPECT_EQ(green_in(585, 180, 615, 420), 0) << "a wake from an old corner's y";
  // The wake: from each stern corner to track point 3, 60 m astern.
  EXPECT_EQ(screen.pixel(2 + 604 / 3, 70 + 495 / 3), kGreen) << "wake from corner 3";
  EXPECT_EQ(screen.pixel(2 + 595 / 3, 70 + 495 / 3), kGreen) << "wake from corner 4";
}

TEST_F(TacticalPlot, HedgehogRingsAndDecoy) {
  g.s.hedgehog_splash = 1;
  g.s.hedgehog_right = 1;
  g.s.hedgehog_left = 0;
  // Index 1 is the right side's salvo and index 2 the left's.
  g.s.hedgehog_x(1) = 300, g.s.hedgehog_y(1) = 300;
  g.s.hedgehog_x(2) = 900, g.s.hedgehog_y(2) = 300;
  g.s.defense_active = 1;
  g.s.decoy_x = 600, g.s.decoy_y = 600;
  draw_tactical_plot(g);
  // The rings are 48 / 3 = 16 and 51 / 3 = 17 pixels from the centre, next to each other.
  EXPECT_EQ(screen.pixel(102 + 16, 170), 2) << "inner ring, 48 m";
  EXPECT_EQ(screen.pixel(102 + 17, 170), 2) << "outer ring, 51 m";
  EXPECT_EQ(screen.pixel(302 + 16, 170), 1) << "left side not fired";
  EXPECT_EQ(screen.pixel(202 + 2, 270), 3) << "decoy";

  // Just the two flags are cleared. The positions still hold their values, so the flags alone must
  // keep the rings and the decoy off the redrawn plot.
  g.s.hedgehog_splash = 0;
  g.s.defense_active = 0;
  draw_tactical_plot(g);
  EXPECT_EQ(screen.pixel(102 + 16, 170), 1);
  EXPECT_EQ(screen.pixel(202 + 2, 270), 1);
}

}  // namespace
}  // namespace escort
