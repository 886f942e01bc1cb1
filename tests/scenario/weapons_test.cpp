// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The weapons as a player meets them, through escort-headless: a depth-charge
// attack from the menu, its explosion turn and a sinking; a hedgehog salvo
// from firing to its miss.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/png_writer.h"
#include "scenario.h"

namespace escort::testing {
namespace {

// The battle at clock second 27, beginner mode on (U-boats drawn in red).
// The destroyer turns toward U-boat 2 and, in turn 10, drops all three
// charges set to 79 m; they explode in the 16th pass of the turn loop, when
// the port charge lies 14.9 m from U-boat 2 and sinks it.
const std::string kClock = "00:00:27";

const std::string kToTheBattle =
    "<RET><RET>"  // title, briefing
    "25Y<RET>0"   // settings: beginner mode on, start
    "<RET>\n";    // battle announcement
// Turns 1 to 9: starboard, straight, port, straight.
const std::string kTurns1To9 =
    "<RIGHT><RET><RET><RET><RET>\n"
    "<LEFT><RET><RET>\n"
    "<LEFT><RET>\n"
    "<RIGHT><RET><RET>\n";
// Turn 10: port rudder and the attack order.
const std::string kTurn10Order = "<LEFT><DOWN><DOWN><LEFT><RET>\n";
const std::string kMarkAllThree = "<DOWN><SP><RIGHT><SP><RIGHT><SP>";
const std::string kDepth79 = "<DOWN><SP>79<RET><RET>\n";
const std::string kTurns11To14 = "<RET><RET><RET><RET>\n";

// Up to the orders of turn 15, the last turn before the explosion.
std::string to_turn_15() {
  return kToTheBattle + kTurns1To9 + kTurn10Order + kMarkAllThree + "<snap:marked>" + kDepth79 +
         "<snap:dropped>" + kTurns11To14 + "<snap:before>";
}

// The colour of one pixel of a snapshot's picture as 0xRRGGBB (-1: none).
long pixel(const Scenario& s, const std::string& snap, int x, int y) {
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  if (!read_png_rgb(s.png_path(snap).string(), rgb, w, h)) return -1;
  const std::uint8_t* p = &rgb[(y * w + x) * 3];
  return (long{p[0]} << 16) | (long{p[1]} << 8) | p[2];
}

constexpr long kRed = 0xFF0000;
constexpr long kSeaBlue = 0x0000FF;

TEST(DepthChargeScenario, WeaponMenuMarksTheChargesAndTheDropTakesThree) {
  Scenario s = run_headless(to_turn_15(), kClock);
  ASSERT_EQ(s.status, 3) << s.err;

  EXPECT_EQ(s.text_at("marked", 20, 52, 28), "兵器      爆雷  ヘッジホッグ");
  EXPECT_EQ(s.text_at("marked", 21, 52, 28), "爆雷      左舷  艦尾  右舷  ");
  EXPECT_EQ(s.text_at("marked", 22, 52, 14), "爆発深度    50");
  EXPECT_EQ(s.attr_at("marked", 20, 62), 15);  // the weapon chosen
  EXPECT_EQ(s.attr_at("marked", 21, 52), 15);  // the cursor's row
  for (int col : {62, 68, 74}) EXPECT_EQ(s.attr_at("marked", 21, col), 11) << col;
  EXPECT_EQ(s.attr_at("marked", 22, 65), 15);

  // The next turn's orders: three charges gone, the attack row hidden.
  EXPECT_EQ(s.text_at("dropped", 2, 52, 23), "爆雷残数      =   97 発");
  EXPECT_EQ(s.text_at("dropped", 22, 52, 28), std::string(28, ' '));
  EXPECT_EQ(s.text_at("dropped", 21, 52, 8), "速度変更");
}

TEST(DepthChargeScenario, ExplosionSinksUboat2AndAnnouncesIt) {
  Scenario before = run_headless(to_turn_15(), kClock);
  Scenario s = run_headless(to_turn_15() + "<RET><snap:explosion>", kClock);
  ASSERT_EQ(before.status, 3) << before.err;
  ASSERT_EQ(s.status, 3) << s.err;

  // Nothing paused before the explosion turn. In it: the salvo's closing
  // pause 2000, three charges of 6300 each (boom, rings out and back, the
  // closing pause), the port charge's sinking scene 28000 with its message
  // 2000, and the turn loop's sunk announcement 2000 + 2000.
  EXPECT_EQ(before.pause_counts, 0);
  EXPECT_EQ(s.pause_counts, 2000 + 3 * 6300 + 28000 + 2000 + 2000 + 2000);
  // Three beeps at the announcement of the battle, three at the explosion
  // and three with the sunk message.
  EXPECT_EQ(before.beeps, 3);
  EXPECT_EQ(s.beeps, 9);

  // The message box is wiped; U-boat 2 shows sunk in reverse red, the sonar
  // is blind for U-boat 1.
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(s.text_at("explosion", r, 1, 50), std::string(50, ' '));
  EXPECT_EQ(s.text_at("explosion", 5, 52, 21), "敵潜 2ダメージ=  撃沈");
  EXPECT_EQ(s.attr_at("explosion", 5, 52), 12);
  EXPECT_EQ(s.text_at("explosion", 19, 55, 12), "敵潜 2：撃沈");
  EXPECT_EQ(s.attr_at("explosion", 19, 55), 12);
  EXPECT_EQ(s.text_at("explosion", 18, 55, 16), "敵潜 1：探知不能");

  // On the plot: before the last turn U-boat 2's red ring (2 pixels) stood
  // about (226, 187); in the explosion turn it moved on to (663, 351), pixel
  // (223, 187), was drawn there and was erased by the explosion.
  for (auto [x, y] : {std::pair{224, 187}, {228, 187}, {226, 185}, {226, 189}})
    EXPECT_EQ(pixel(before, "before", x, y), kRed) << x << "," << y;
  for (auto [x, y] : {std::pair{221, 187}, {225, 187}, {223, 185}, {223, 189}})
    EXPECT_EQ(pixel(s, "explosion", x, y), kSeaBlue) << x << "," << y;
}

// The battle at clock second 1: the U-boats stay out of range, fire nothing,
// and nothing else in these turns pauses. Both hedgehog sides are fired in
// turn 1 at heading 0 from (600, 455): the patterns land at (741, 314) and
// (458, 314), pixels (249, 175) and (155, 175), with rings of 9 and 10 pixels.
const std::string kHedgehogBattle =
    "<RET><RET>1<RET>\n"
    "<DOWN><DOWN><LEFT><RET>\n"            // turn 1: attack
    "<RIGHT><DOWN><SP><RIGHT><SP><RET>\n"  // the hedgehog, both sides
    "<RET><RET><RET>\n"                    // turns 2 to 4: they land
    "<snap:landed>";

TEST(HedgehogScenario, BothSidesLandThenMissAtTurn15) {
  Scenario landed = run_headless(kHedgehogBattle, "00:00:01");
  Scenario s = run_headless(kHedgehogBattle +
                                "<RET><RET><RET><RET><RET><RET><RET><RET><RET><RET>\n"  // 5-14
                                "<RET><snap:missed>",                                   // 15
                            "00:00:01");
  ASSERT_EQ(landed.status, 3) << landed.err;
  ASSERT_EQ(s.status, 3) << s.err;

  // The impact message's pause, then the miss message's.
  EXPECT_EQ(landed.pause_counts, 100);
  EXPECT_EQ(s.pause_counts, 100 + 2000);
  EXPECT_EQ(s.beeps, 3);  // the battle announcement's only

  EXPECT_EQ(landed.text_at("landed", 3, 52, 23), "ﾍｯｼﾞﾎｯｸﾞ残数  =    8 回");
  for (int cx : {249, 155})
    for (int r : {9, 10}) {
      EXPECT_EQ(pixel(landed, "landed", cx + r, 175), kRed) << cx << " " << r;
      EXPECT_EQ(pixel(landed, "landed", cx, 175 - r), kRed) << cx << " " << r;
      EXPECT_EQ(pixel(s, "missed", cx + r, 175), kSeaBlue) << cx << " " << r;
      EXPECT_EQ(pixel(s, "missed", cx, 175 - r), kSeaBlue) << cx << " " << r;
    }
  // The attack is over: the message box is wiped and the attack row is back.
  EXPECT_EQ(landed.text_at("landed", 22, 52, 4), "    ");
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(s.text_at("missed", r, 1, 50), std::string(50, ' '));
  EXPECT_EQ(s.text_at("missed", 22, 52, 4), "攻撃");
}

}  // namespace
}  // namespace escort::testing
