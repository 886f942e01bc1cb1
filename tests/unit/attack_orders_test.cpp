// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "player/attack_orders.h"

#include <gtest/gtest.h>

#include "player/command_menu.h"
#include "weapon_test_support.h"

namespace escort {
namespace {

using testing::Battle;

// Keys in a short notation: ^ v < > the cursor keys, \r Return, anything
// else typed as it stands (a blank is the space bar).
void script(testing::FakeHost& host, const std::string& keys) {
  // The keys are queued before the code under test runs. The four notation characters cannot be
  // typed as themselves this way.
  for (char c : keys) {
    switch (c) {
      case '^':
        host.press(KeyCode::Up);
        break;
      case 'v':
        host.press(KeyCode::Down);
        break;
      case '<':
        host.press(KeyCode::Left);
        break;
      case '>':
        host.press(KeyCode::Right);
        break;
      default:
        host.type(std::string(1, c));
        break;
    }
  }
}

// A battle with the command menu set up and its third row standing at する, column 2. The
// CarryOutAttack tests rely on this to see the row change back.
struct Menu : Battle {
  Menu() {
    setup_command_menu(g);
    s.chosen(3) = "する"_sj;
    s.order_col(3) = 2;
  }
};

// One order: the stock before it, the keys, and the state expected once the last Return is
// accepted. A mark is 1 when set and 0 when not.
struct OrderCase {
  const char* what;
  const char* keys;
  float charges_left, hedgehogs_left;
  // Expected after the order.
  const char* weapon;
  float port, stern, starboard, left, right;
  // Rows run 6 for the weapon, 7 for the charge marks, 8 for the depth and 9 for the hedgehog
  // sides.
  float row;
  float charges_after, hedgehogs_after;
};

// In "v > > \r" the cursor goes down to row 7, the three spaces mark port, stern and starboard,
// and Return takes 3 from 100, leaving 97. With two charges left the same keys are refused: the
// next space unmarks starboard, where the cursor still stands, and the second Return takes the
// remaining two. For the hedgehog, > on row 6 chooses it and v then leads straight to row 9.
const OrderCase kOrders[] = {
    {"Return at once: an empty attack", "\r", 100, 10, "爆雷", 0, 0, 0, 0, 0, 6, 100, 10},
    {"all three charges", "v > > \r", 100, 10, "爆雷", 1, 1, 1, 0, 0, 7, 97, 10},
    {"a second space unmarks", "v  >  > \r", 100, 10, "爆雷", 0, 0, 1, 0, 0, 7, 99, 10},
    {"right stops at starboard", "v>>>>> \r", 100, 10, "爆雷", 0, 0, 1, 0, 0, 7, 99, 10},
    {"left stops at port", "v>><<<< \r", 100, 10, "爆雷", 1, 0, 0, 0, 0, 7, 99, 10},
    {"down stops at the depth row", "vvvvv\r", 100, 10, "爆雷", 0, 0, 0, 0, 0, 8, 100, 10},
    {"up stops at the weapon row", "vv^^^^\r", 100, 10, "爆雷", 0, 0, 0, 0, 0, 6, 100, 10},
    {"left on the weapon row keeps charges", "<<\r", 100, 10, "爆雷", 0, 0, 0, 0, 0, 6, 100, 10},
    {"both hedgehog sides", ">>v > \r", 100, 10, "ヘッジホッグ", 0, 0, 0, 1, 1, 9, 100, 8},
    {"hedgehog left stops at the left side", ">v<<< \r", 100, 10, "ヘッジホッグ", 0, 0, 0, 1, 0, 9,
     100, 9},
    {"hedgehog right stops at the right side", ">v>>>> \r", 100, 10, "ヘッジホッグ", 0, 0, 0, 0, 1,
     9, 100, 9},
    {"hedgehog: up from row 9 skips to row 6", ">v^\r", 100, 10, "ヘッジホッグ", 0, 0, 0, 0, 0, 6,
     100, 10},
    {"switching to the hedgehog drops the charge marks", "v ^>v \r", 100, 10, "ヘッジホッグ", 0, 0,
     0, 1, 0, 9, 100, 9},
    {"switching back drops the hedgehog marks", ">v ^<v \r", 100, 10, "爆雷", 1, 0, 0, 0, 0, 7, 99,
     10},
    {"two charges left: three refused until one is unmarked", "v > > \r \r", 2, 10, "爆雷", 1, 1, 0,
     0, 0, 7, 0, 10},
    {"one salvo left: two refused until one is unmarked", ">v > \r \r", 100, 1, "ヘッジホッグ", 0,
     0, 0, 1, 0, 9, 100, 0},
    {"switching weapon clears a refused order", "v > > \r^>\r", 2, 10, "ヘッジホッグ", 0, 0, 0, 0,
     0, 6, 2, 10},
    {"other keys do nothing", "vxq9\r", 100, 10, "爆雷", 0, 0, 0, 0, 0, 7, 100, 10},
};

TEST(AttackOrder, CursorMarksAndStockAsTheKeysSay) {
  for (const OrderCase& c : kOrders) {
    // A fresh menu for each case, so marks and cursor do not carry over from the one before.
    Menu b;
    b.s.charges_left = c.charges_left;
    b.s.hedgehogs_left = c.hedgehogs_left;
    b.s.hedgehog_left = b.s.hedgehog_right = 1;  // left over from an earlier attack
    script(b.host, c.keys);
    read_attack_order(b.g);
    // No keys left means the order ended at the last Return and not at an earlier, refused one.
    // Had it wanted more keys, ProgramExit would have been thrown.
    EXPECT_FALSE(b.host.keys_left()) << c.what;
    EXPECT_EQ(utf8_of(b.s.chosen(6)), c.weapon) << c.what;
    EXPECT_EQ(b.s.charge_port, c.port) << c.what;
    EXPECT_EQ(b.s.charge_stern, c.stern) << c.what;
    EXPECT_EQ(b.s.charge_starboard, c.starboard) << c.what;
    EXPECT_EQ(b.s.hedgehog_left, c.left) << c.what;
    EXPECT_EQ(b.s.hedgehog_right, c.right) << c.what;
    EXPECT_EQ(b.s.weapon_row, c.row) << c.what;
    EXPECT_EQ(b.s.charges_left, c.charges_after) << c.what;
    EXPECT_EQ(b.s.hedgehogs_left, c.hedgehogs_after) << c.what;
    // No case types a depth, so the 50 must survive all the cursor moves.
    EXPECT_EQ(b.s.charge_depth, 50) << c.what;
  }
}

TEST(AttackOrder, DepthIsAskedAgainUntilItLiesIn0To100) {
  struct Case {
    const char* typed;
    float depth;
  } cases[] = {{"150\r-5\r0\r", 0}, {"100\r", 100}, {"12.5\r", 12.5f}, {"100.5\r35\r", 35}};
  for (auto c : cases) {
    Menu b;
    // "vv " goes to row 8 and opens the depth question, and the last Return closes the order. Each
    // refused answer uses up its own Return: 150 and -5 are turned down before 0 is taken. Both 0
    // and 100 are allowed, 100.5 is not.
    script(b.host, std::string("vv ") + c.typed + "\r");
    read_attack_order(b.g);
    EXPECT_FALSE(b.host.keys_left()) << c.typed;
    EXPECT_EQ(b.s.charge_depth, c.depth) << c.typed;
    EXPECT_EQ(b.s.weapon_row, 8) << c.typed;
  }
}

TEST(AttackOrder, ShortStockWarnsAtOnceAndTheNextKeyWipesIt) {
  Menu b;
  b.s.charges_left = 2;
  // There is no Return here: the third mark alone, 3 ordered against 2 left, brings the warning.
  script(b.host, "v > > ");
  EXPECT_THROW(read_attack_order(b.g), ProgramExit);  // out of keys, still waiting
  EXPECT_EQ(testing::row_text(b.scr, 1), "爆雷が足りません");
  EXPECT_EQ(b.scr.cell(1, 1).attr, 0);
  // The refused total is kept as marked, not cut down to the stock.
  EXPECT_EQ(b.s.charges_ordered, 3);

  Menu c;
  c.s.charges_left = 2;
  // The extra space unmarks starboard, which brings the order down to the two charges in stock.
  script(c.host, "v > >  ");
  EXPECT_THROW(read_attack_order(c.g), ProgramExit);
  EXPECT_EQ(testing::row_text(c.scr, 1), "");
}

TEST(AttackOrder, MenuShowsTheChoicesAndMarks) {
  Menu b;
  // Port and stern are marked and the cursor rests on stern. Running out of keys throws while the
  // menu is still up, so its screen can be examined.
  script(b.host, "v > ");
  EXPECT_THROW(read_attack_order(b.g), ProgramExit);
  // The 51 blanks put the label at column 52. It takes four columns and six blanks follow, so 爆雷
  // starts at 62 and ヘッジホッグ at 68, the cells checked below.
  EXPECT_EQ(testing::row_text(b.scr, 20), std::string(51, ' ') + "兵器      爆雷  ヘッジホッグ");
  EXPECT_EQ(testing::row_text(b.scr, 21), std::string(51, ' ') + "爆雷      左舷  艦尾  右舷");
  EXPECT_EQ(testing::row_text(b.scr, 22), std::string(51, ' ') + "爆発深度    50");
  // Screen rows 20 to 23 are weapon rows 6 to 9. The hedgehog row stays blank while charges are
  // chosen, and rows 21 and 22 while the hedgehog is.
  EXPECT_EQ(testing::row_text(b.scr, 23), "");
  EXPECT_EQ(b.scr.cell(20, 62).attr, 15);  // the chosen weapon
  EXPECT_EQ(b.scr.cell(21, 52).attr, 15);  // the cursor row's label
  EXPECT_EQ(b.scr.cell(21, 62).attr, 11);  // port marked
  EXPECT_EQ(b.scr.cell(21, 68).attr, 11);  // stern marked, under the cursor
  EXPECT_EQ(b.scr.cell(21, 74).attr, 7);
  EXPECT_EQ(b.scr.cell(22, 65).attr, 15);  // the depth

  Menu h;
  script(h.host, ">v ");
  EXPECT_THROW(read_attack_order(h.g), ProgramExit);
  EXPECT_EQ(testing::row_text(h.scr, 21), "");
  EXPECT_EQ(testing::row_text(h.scr, 22), "");
  EXPECT_EQ(testing::row_text(h.scr, 23), std::string(51, ' ') + "ヘッジホッグ    左側  右側");
  EXPECT_EQ(h.scr.cell(20, 68).attr, 15);
  EXPECT_EQ(h.scr.cell(23, 68).attr, 11);
  EXPECT_EQ(h.scr.cell(23, 74).attr, 7);
}

TEST(CarryOutAttack, DropsTheChargesAndResetsTheAttackRow) {
  Menu b;
  script(b.host, "v > \r");  // port and stern
  // carry_out_attack reads the order itself, so the test queues the keys and does not call
  // read_attack_order.
  carry_out_attack(b.g);
  EXPECT_EQ(b.s.attack_busy, 1);
  EXPECT_EQ(b.s.charges_pending, 1);
  EXPECT_EQ(b.s.charge_fuse, 4);  // 50 m
  EXPECT_EQ(b.s.charges_left, 98);
  EXPECT_EQ(b.s.charge_x(3), 550);
  EXPECT_EQ(b.s.charge_y(1), 510);
  EXPECT_EQ(b.s.hedgehog_pending, 0);
  // The row goes back from the する and column 2 that Menu set.
  EXPECT_EQ(utf8_of(b.s.chosen(3)), "しない");
  EXPECT_EQ(b.s.order_col(3), 3);
}

TEST(CarryOutAttack, FiresTheHedgehog) {
  Menu b;
  script(b.host, ">v> \r");  // right side
  carry_out_attack(b.g);
  EXPECT_EQ(b.s.attack_busy, 1);
  EXPECT_EQ(b.s.hedgehog_pending, 1);
  EXPECT_EQ(b.s.hedgehogs_left, 9);
  EXPECT_EQ(b.s.hedgehog_x(1), 741);
  // The chosen weapon decides which flag is raised: here the hedgehog's alone.
  EXPECT_EQ(b.s.charges_pending, 0);
  EXPECT_EQ(utf8_of(b.s.chosen(3)), "しない");
}

TEST(CarryOutAttack, AnEmptyOrderStillRunsItsCourse) {
  Menu b;
  script(b.host, "\r");
  carry_out_attack(b.g);
  EXPECT_EQ(b.s.attack_busy, 1);
  // The flag is raised although nothing was marked, and the stock stays at 100.
  EXPECT_EQ(b.s.charges_pending, 1);
  EXPECT_EQ(b.s.charges_left, 100);
}

}  // namespace
}  // namespace escort
