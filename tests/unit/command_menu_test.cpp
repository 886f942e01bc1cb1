// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "player/command_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_host.h"
#include "screen/text_codec.h"
#include "shell/battle_setup.h"

namespace escort {
namespace {

using testing::FakeHost;

// Checks what one call of apply_standing_orders does to heading and speed. The orders are the
// texts in chosen(1) for the rudder and chosen(2) for the speed, stored as Shift JIS, so order()
// converts them first.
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
  // A heading wraps only when it passes 180 either way: 180 + 15 = 195 becomes -165 and -180 - 15
  // = -195 becomes 165. Landing exactly on 180 or -180 stays as it is, so both values occur for
  // the same direction.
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
  // A step is 2 knots, cut at the limits: 1 - 2 gives 0 and 20 + 2 gives 21.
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
  // The state carries over from call to call. Seven steps down reach 1 and the eighth is cut to 0,
  // which moves the speed onto even numbers; on the way up, the cut at 21 makes it odd again.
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

// The battle screen as set up; keys are written 'U' 'D' 'L' 'R' for the
// cursor keys, '\r' for Return, anything else as typed.
struct ReadOrders : ::testing::Test {
  FakeHost host;
  Screen screen{host};
  Game g{screen};

  // Also called by hand to start a fresh case. The cursor is placed last, on the rudder row's
  // middle option, 直進, where the key scripts start.
  void SetUp() override {
    screen.init_screen();
    g.s.torpedo_step(1) = 1;
    g.s.torpedo_step(2) = 1;
    setup_battle(g);
    g.s.cursor_row = 1;
    g.s.cursor_col = 3;
  }

  // Only queues the keys; they are taken when read_orders runs. A script can't type a capital U,
  // D, L or R, since these stand for the cursor keys.
  void keys(const std::string& script) {
    for (char c : script) {
      switch (c) {
        case 'U':
          host.press(KeyCode::Up);
          break;
        case 'D':
          host.press(KeyCode::Down);
          break;
        case 'L':
          host.press(KeyCode::Left);
          break;
        case 'R':
          host.press(KeyCode::Right);
          break;
        default:
          host.type(std::string(1, c));
      }
    }
  }
  // Runs read_orders; true if it ended the battle instead of returning.
  bool read(const std::string& script) {
    // Only BattleOver is caught. A script that runs out before the orders are confirmed ends in
    // ProgramExit, which passes through to the test.
    keys(script);
    try {
      read_orders(g);
    } catch (const BattleOver&) {
      return true;
    }
    return false;
  }
  int attr(int r, int c) { return screen.cell(r, c).attr; }
  // Reads the row from column c to the right edge, trims trailing blanks and converts the Shift
  // JIS bytes to UTF-8. On a blank row the search finds nothing, npos + 1 wraps to 0 and the
  // result is empty. Column c must not be the second half of a double-width character.
  std::string text(int r, int c) {
    std::string bytes;
    for (int col = c; col <= kTextCols; ++col) bytes += static_cast<char>(screen.cell(r, col).byte);
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return utf8_of(bytes);
  }
};

TEST_F(ReadOrders, CursorMovesWithTheRowsThatAreShown) {
  // attack_busy hides row 3 and defense_active row 4, and the cursor skips a hidden row. Moving
  // down onto row 5 sets the column to 0, as that row has no options, and moving up from it takes
  // the column of the order on the row reached. Return on row 5 ends the battle instead of
  // confirming orders.
  struct Case {
    const char* name;
    float row, col, attack_busy, defense_active;
    const char* keys;
    bool ends;
    float end_row, end_col;
  } cases[] = {
      {"left on column 2 stays", 1, 2, 0, 0, "L\r", false, 1, 2},
      {"right on column 4 of row 2 stays", 2, 4, 0, 0, "R\r", false, 2, 4},
      {"right on column 3 of row 3 stays", 3, 3, 0, 0, "R\r", false, 3, 3},
      {"right on row 4 goes to column 3", 4, 2, 0, 0, "R\r", false, 4, 3},
      {"up on row 1 stays", 1, 3, 0, 0, "U\r", false, 1, 3},
      {"down on row 5 stays", 5, 1, 0, 0, "DU\r", false, 4, 3},
      {"down takes the column of the row's order", 1, 4, 0, 0, "D\r", false, 2, 3},
      {"attack hidden: down from 2 lands on 4", 2, 3, 1, 0, "D\r", false, 4, 3},
      {"attack hidden: up from 4 lands on 2", 4, 3, 1, 0, "U\r", false, 2, 3},
      {"both hidden: down from 2 lands on 5", 2, 3, 1, 1, "D\r", true, 5, 0},
      {"both hidden: up from 5 lands on 2", 5, 1, 1, 1, "U\r", false, 2, 3},
      {"defence hidden: down from 3 lands on 5", 3, 3, 0, 1, "D\r", true, 5, 0},
      {"defence hidden: up from 5 lands on 3", 5, 1, 0, 1, "U\r", false, 3, 3},
      {"left cursor left on the hidden attack row", 3, 2, 1, 0, "\r", false, 1, 3},
      {"left cursor left on the hidden defence row", 4, 2, 0, 1, "\r", false, 1, 3},
      {"return on row 5 ends the battle", 5, 1, 0, 0, "\r", true, 5, 1},
      {"down to row 5 and return ends the battle", 4, 3, 0, 0, "D\r", true, 5, 0},
      {"other keys change nothing", 2, 2, 0, 0, "x5 \r", false, 2, 2},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty state set up anew, so orders and columns left by the one
    // before can't affect it.
    g.s = GameState{};
    SetUp();
    g.s.cursor_row = c.row;
    g.s.cursor_col = c.col;
    g.s.attack_busy = c.attack_busy;
    g.s.defense_active = c.defense_active;
    EXPECT_EQ(read(c.keys), c.ends) << c.name;
    EXPECT_EQ(g.s.cursor_row, c.end_row) << c.name;
    EXPECT_EQ(g.s.cursor_col, c.end_col) << c.name;
    // The host and its key queue are shared by all cases, so a key left over would be read by the
    // next one.
    EXPECT_FALSE(host.keys_left()) << c.name;
  }
}

TEST_F(ReadOrders, HiddenRowResetTakesRowOnesOrderColumn) {
  // The cursor starts on row 3, which is hidden. A column of 4 for row 1's order, rather than the
  // usual 3, shows that the reset follows that order and not a constant.
  g.s.attack_busy = 1;
  g.s.cursor_row = 3;
  g.s.cursor_col = 2;
  g.s.order_col(1) = 4;
  g.s.chosen(1) = "右舵"_sj;
  read("\r");
  EXPECT_EQ(g.s.cursor_row, 1);
  EXPECT_EQ(g.s.cursor_col, 4);
  EXPECT_EQ(g.s.chosen(1), "右舵"_sj);
}

TEST_F(ReadOrders, SidewaysMoveIsTheRowsOrderAtOnce) {
  // L picks 左舵 on row 1, D goes to row 2 at its order's column 3, the first R picks 増速 in column 4
  // and the second stays there. Return confirms, with row 3 never touched.
  read("LDRR\r");
  EXPECT_EQ(g.s.chosen(1), "左舵"_sj);
  EXPECT_EQ(g.s.order_col(1), 2);
  EXPECT_EQ(g.s.chosen(2), "増速"_sj);
  EXPECT_EQ(g.s.order_col(2), 4);
  EXPECT_EQ(g.s.chosen(3), "しない"_sj);
  EXPECT_EQ(g.s.orders_confirmed, 1);
}

TEST_F(ReadOrders, DefenceIsTakenOnlyWhenConfirmed) {
  // L moves to する and R back to しない, so Return confirms しない and no defence starts.
  g.s.cursor_row = 4;
  read("LR\r");
  EXPECT_EQ(g.s.defense_active, 0);
  EXPECT_EQ(g.s.chosen(4), "しない"_sj);

  // Confirmed on する, the defence starts, and the row's order falls back to しない in column 3 for the
  // next time.
  read("L\r");
  EXPECT_EQ(g.s.defense_active, 1);
  EXPECT_EQ(g.s.chosen(4), "しない"_sj);
  EXPECT_EQ(g.s.order_col(4), 3);
}

TEST_F(ReadOrders, ScrollingIsOnePageAKeyClampedAtSeven) {
  // 4 and 6 move the page sideways, 8 and 2 up and down; the eighth press goes beyond the limit
  // and must leave it at 7 or -7.
  struct Case {
    char key;
    int presses;
    float page_x, page_y;
  } cases[] = {{'4', 1, -1, 0}, {'6', 1, 1, 0}, {'8', 1, 0, -1}, {'2', 1, 0, 1},
               {'4', 8, -7, 0}, {'6', 8, 7, 0}, {'8', 8, 0, -7}, {'2', 8, 0, 7}};
  for (const auto& c : cases) {
    g.s.plot_page_x = 0;
    g.s.plot_page_y = 0;
    read(std::string(c.presses, c.key) + "\r");
    EXPECT_EQ(g.s.plot_page_x, c.page_x) << c.presses << " x " << c.key;
    EXPECT_EQ(g.s.plot_page_y, c.page_y) << c.presses << " x " << c.key;
  }
}

TEST_F(ReadOrders, PlotIsRedrawnAlsoWhenThePageStays) {
  // The page is already at its left limit, so key 4 can't move it. The painted patch shows whether
  // the plot was drawn again: the pixel is first checked to lie inside it, then must be back to
  // colour 1.
  g.s.plot_page_x = -7;
  screen.fill_box(300, 300, 330, 330, 6);
  ASSERT_EQ(screen.pixel(105, 172), 6);
  read("4\r");
  EXPECT_EQ(g.s.plot_page_x, -7);
  EXPECT_EQ(screen.pixel(105, 172), 1);
}

TEST_F(ReadOrders, AfterConfirmingOnlyTheCursorRowIsHighlighted) {
  // Menu row 1 is on screen row 20, with its options at columns 62, 68 and 74. After R, the name
  // and 右舵 at 74 are in attribute 15; 直進 at 68 is back to 7, and so is row 2's order.
  read("R\r");
  EXPECT_EQ(text(20, 52), "進路変更  左舵  直進  右舵");
  EXPECT_EQ(attr(20, 52), 15);
  EXPECT_EQ(attr(20, 74), 15);
  EXPECT_EQ(attr(20, 68), 7);
  EXPECT_EQ(attr(21, 68), 7);
  EXPECT_EQ(text(24, 52), "終了");
}

// The quit row has no options: with the cursor on it, at the next key wait,
// only its name shows, in reverse video.
TEST_F(ReadOrders, OnTheQuitRowOnlyItsNameIsHighlighted) {
  // Return would end the battle here, so the script leaves it out. The name fills columns 52 to
  // 55, and column 56 must be plain again.
  g.s.cursor_row = 5;
  g.s.cursor_col = 1;
  EXPECT_THROW(read("R"), ProgramExit);  // the keys run out at the wait
  EXPECT_EQ(text(24, 52), "終了");
  EXPECT_EQ(attr(24, 52), 15);
  EXPECT_EQ(attr(24, 56), 7);
}

TEST_F(ReadOrders, HiddenRowsAreNotDrawn) {
  g.s.attack_busy = 1;
  g.s.defense_active = 1;
  read("\r");
  // The hidden rows stay blank and the others do not close up: 終了 remains on screen row 24.
  EXPECT_EQ(text(21, 52), "速度変更  減速  維持  増速");
  EXPECT_EQ(text(22, 52), "");
  EXPECT_EQ(text(23, 52), "");
  EXPECT_EQ(text(24, 52), "終了");
}

TEST_F(ReadOrders, SetUpHighlightsTheDefaultOrders) {
  // No orders are read, so this is the screen as the set-up leaves it. Column 68 holds the default
  // option of each of the four rows; the row names are not highlighted yet.
  for (int row = 20; row <= 23; ++row) EXPECT_EQ(attr(row, 68), 15) << row;
  EXPECT_EQ(text(22, 52), "攻撃      する  しない");
  EXPECT_EQ(attr(22, 52), 7);
}

}  // namespace
}  // namespace escort
