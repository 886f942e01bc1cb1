// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "shell/turn_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_host.h"
#include "game/battle.h"
#include "screen/text_codec.h"
#include "shell/battle_setup.h"

namespace escort {
namespace {

TEST(Bearing, CasesOfTheCompass) {
  struct Case {
    const char* name;
    float ax, ay, bx, by;
    float expected;
  } cases[] = {
      {"same point", 100, 100, 100, 100, 0},
      {"due east", 0, 0, 250, 0, 90},
      {"due west", 0, 0, -250, 0, -90},
      {"due north", 0, 0, 0, -250, 0},
      {"due south is -180", 0, 0, 0, 250, -180},
      {"south-east", 0, 0, 100, 100, 135},
      {"south-west", 0, 0, -100, 100, -135},
      {"north-east", 0, 0, 100, -100, 45},
      // Floored, not truncated: a hair west of north is -1, north-west -46.
      {"north-west floors", 0, 0, -100, -100, -46},
      {"a hair west of north", 0, 0, -1, -1000, -1},
      {"a hair east of south", 0, 0, 1, 1000, 180},
      {"a hair west of south", 0, 0, -1, 1000, -180},
      {"steep south-east", 0, 0, 200, 100, 117},
      // 26.57 degrees off south on either side: floored too, never rounded.
      {"south-south-east floors", 0, 0, 50, 100, 154},
      {"south-south-west floors", 0, 0, -50, 100, -154},
      // One metre south is south of the line already.
      {"east, one metre south", 0, 0, 100, 1, 91},
      {"west, one metre south", 0, 0, -100, 1, -91},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bearing_between(c.ax, c.ay, c.bx, c.by), c.expected) << c.name;
}

// A U-boat sees the destroyer: the bearing runs from the U-boat to it.
TEST(Bearing, FromUboatToDestroyer) {
  const float dx = 600, dy = 470;
  EXPECT_EQ(bearing_between(dx, dy + 300, dx, dy), 0) << "U-boat south of the destroyer";
  EXPECT_EQ(bearing_between(dx, dy - 300, dx, dy), -180) << "U-boat north";
  EXPECT_EQ(bearing_between(dx + 300, dy, dx, dy), -90) << "U-boat east";
  EXPECT_EQ(bearing_between(dx - 300, dy, dx, dy), 90) << "U-boat west";
}

using testing::FakeHost;

// A battle just set up, pauses off; the U-boats far away unless placed.
struct TurnLoop : ::testing::Test {
  FakeHost host;
  Screen screen{host};
  Game g{screen};

  void SetUp() override {
    screen.init_screen();
    apply_defaults_and_resets(g.s);
    g.s.wait_factor = 0;
    setup_battle(g);
    place(1, -2000, -2000);
    place(2, 3000, 2500);
  }
  void place(int k, float x, float y) {
    for (int t = 1; t <= 10; ++t) {
      g.s.ship_x(k, t) = x;
      g.s.ship_y(k, t) = y;
    }
  }
  // One turn with Return for the orders; true if the battle ended in it.
  bool turn() {
    host.type("\r");
    try {
      run_turn(g);
    } catch (const BattleOver&) {
      return true;
    }
    return false;
  }
  // Row r of the message box (columns 1 to 50), trailing blanks removed.
  std::string message(int r) {
    std::string bytes;
    for (int col = 1; col <= 50; ++col) bytes += static_cast<char>(screen.cell(r, col).byte);
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return utf8_of(bytes);
  }
  // A pending aftermath that is neither at its fuse nor at its end.
  void aftermath_running() {
    g.s.charges_pending = 1;
    g.s.charge_timer = 5;
    g.s.charge_fuse = 0;
  }
};

TEST_F(TurnLoop, FirstTurnCountsOneAndWaitsForOrders) {
  EXPECT_FALSE(turn());
  EXPECT_EQ(g.s.turn, 1);
  EXPECT_FALSE(host.keys_left());
  EXPECT_EQ(g.s.ship_y(3, 1), 470 - 15);
}

TEST_F(TurnLoop, AftermathEndsTwentyTurnsAfterTheFuse) {
  g.s.charges_pending = 1;
  g.s.charge_timer = 18;
  g.s.charge_fuse = 0;
  g.s.sonar_blind = 1;
  g.s.attack_busy = 1;
  EXPECT_FALSE(turn());
  EXPECT_EQ(g.s.charge_timer, 19);
  EXPECT_EQ(g.s.sonar_blind, 1);
  EXPECT_FALSE(turn());
  EXPECT_EQ(g.s.charges_pending, 0);
  EXPECT_EQ(g.s.charge_timer, 0);
  EXPECT_EQ(g.s.sonar_blind, 0);
  EXPECT_EQ(g.s.attack_busy, 0);
  EXPECT_FALSE(turn());
  EXPECT_EQ(g.s.charge_timer, 0) << "no timer once nothing is pending";
}

TEST_F(TurnLoop, OutOfChargesIsShownOnceAndOnlyWhileSomethingIsPending) {
  g.s.charges_left = 0;
  EXPECT_FALSE(turn());
  EXPECT_EQ(g.s.charges_out_shown, 0) << "nothing pending: no message yet";

  aftermath_running();
  EXPECT_FALSE(turn());
  EXPECT_EQ(g.s.charges_out_shown, 1);
  EXPECT_EQ(message(1), "★★★  爆雷が無くなりました  ★★★");
  EXPECT_EQ(screen.cell(1, 1).attr, 0);
  const auto beeps = host.bells;
  EXPECT_FALSE(turn());
  EXPECT_EQ(host.bells, beeps) << "shown once";
}

TEST_F(TurnLoop, BothWeaponsSpentEndsTheBattleInTheSameTurn) {
  g.s.charges_left = 0;
  g.s.hedgehogs_left = 0;
  aftermath_running();
  EXPECT_TRUE(turn());
  // Nothing blanks the longer hedgehog message under it.
  EXPECT_EQ(message(1), "★★★  攻撃兵器が無くなりました  ★★★★★");
  EXPECT_EQ(g.s.charges_out_shown, 0);
  EXPECT_EQ(g.s.hedgehogs_out_shown, 0);
  EXPECT_EQ(host.bells, 9);
  EXPECT_TRUE(host.keys_left()) << "ended before the orders";
}

TEST_F(TurnLoop, SunkMessageIsShownOnceThenBlanked) {
  g.s.uboat_hp(2) = 0;
  g.s.uboat_hp(1) = 1;  // one hit point left is still afloat: the battle goes on
  aftermath_running();
  EXPECT_FALSE(turn());
  EXPECT_EQ(g.s.sunk_shown(2), 1);
  EXPECT_EQ(g.s.sunk_shown(1), 0);
  EXPECT_EQ(message(2), "");
  EXPECT_EQ(host.bells, 3);
  EXPECT_FALSE(turn());
  EXPECT_EQ(host.bells, 3);
}

TEST_F(TurnLoop, BothSunkEndsTheBattle) {
  g.s.uboat_hp(1) = 0;
  g.s.uboat_hp(2) = 0;
  g.s.sunk_shown(1) = 1;
  aftermath_running();
  EXPECT_TRUE(turn());
  EXPECT_EQ(g.s.sunk_shown(2), 1);
  EXPECT_EQ(host.bells, 6) << "the sunk message of U-boat 2, then the end";
}

TEST_F(TurnLoop, AttackNeedsTenKnots) {
  struct Case {
    float speed;
    bool carried_out;
  } cases[] = {{9, false}, {10, true}, {0, false}, {21, true}};
  for (const auto& c : cases) {
    g.s.attack_busy = 0;
    g.s.charges_pending = 0;
    g.s.chosen(3) = "する"_sj;
    g.s.order_col(3) = 2;
    g.s.destroyer_speed = c.speed;
    if (c.carried_out) host.type("\r");  // confirms an empty weapon order
    EXPECT_FALSE(turn());
    EXPECT_EQ(g.s.attack_busy, c.carried_out ? 1 : 0) << c.speed;
    EXPECT_EQ(g.s.chosen(3), c.carried_out ? "しない"_sj : "する"_sj) << c.speed;
    EXPECT_FALSE(host.keys_left()) << c.speed;
  }
}

TEST_F(TurnLoop, BearingsAreFromEachUboatSunkOrNot) {
  place(1, 600, 170);   // north of the destroyer
  place(2, 900, 470);   // east
  g.s.uboat_hp(1) = 0;  // sunk U-boats keep their place
  g.s.uboat_heading(2) = 90;
  g.s.uboat_speed(2) = 4;
  // Taken to where the destroyer is now, not to its last track point.
  g.s.ship_x(3, 2) = 585;
  g.s.ship_y(3, 2) = 485;
  EXPECT_FALSE(turn());
  EXPECT_EQ(g.s.uboat_bearing(1), -180);
  EXPECT_EQ(g.s.uboat_bearing(2), bearing_between(g.s.ship_x(2, 1), g.s.ship_y(2, 1), 600, 470));
}

TEST_F(TurnLoop, HedgehogStepsByTheTimer) {
  g.s.hedgehog_pending = 1;
  g.s.hedgehog_timer = 3;
  g.s.hedgehog_right = 1;  // landing far from both U-boats
  g.s.hedgehog_x(1) = 0;
  g.s.hedgehog_y(1) = 2900;
  g.s.hedgehog_left = 0;
  EXPECT_FALSE(turn());
  EXPECT_EQ(g.s.hedgehog_timer, 4);
  EXPECT_EQ(g.s.hedgehog_splash, 1) << "impact at 4";
  // A hit test ends the splash: the first at 5, the last at 14.
  EXPECT_FALSE(turn());
  EXPECT_EQ(g.s.hedgehog_splash, 0) << "first hit test at 5";
  g.s.hedgehog_timer = 13;
  g.s.hedgehog_splash = 1;
  EXPECT_FALSE(turn());
  EXPECT_EQ(g.s.hedgehog_splash, 0) << "last hit test at 14";
  EXPECT_EQ(g.s.hedgehog_pending, 1);
  EXPECT_FALSE(turn());
  EXPECT_EQ(g.s.hedgehog_pending, 0) << "the attack ends at 15";
  EXPECT_EQ(g.s.hedgehog_timer, 0);
}

// The same clock seconds give the same battle.
TEST(TurnLoopRepeat, SameSecondsSameBattle) {
  auto play = [](int second) {
    FakeHost host;
    host.time.second = second;
    Screen screen{host};
    Game g{screen};
    screen.init_screen();
    apply_defaults_and_resets(g.s);
    g.s.wait_factor = 0;
    g.s.uboat_color = 2;
    setup_battle(g);
    std::string trace;
    for (int i = 0; i < 30; ++i) {
      host.type("\r");
      try {
        run_turn(g);
      } catch (const BattleOver&) {
        break;
      }
      for (int k = 1; k <= 2; ++k)
        trace += std::to_string(g.s.ship_x(k, 1)) + "," + std::to_string(g.s.ship_y(k, 1)) + "," +
                 std::to_string(g.s.uboat_depth(k)) + ";";
    }
    return trace + std::to_string(screen.random_state());
  };
  EXPECT_EQ(play(37), play(37));
  EXPECT_NE(play(37), play(38));
}

}  // namespace
}  // namespace escort
