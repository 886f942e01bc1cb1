// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "player/depth_charges.h"

#include <gtest/gtest.h>

#include "weapon_test_support.h"

namespace escort {
namespace {

using testing::Battle;

// Exercises dropping, placing and exploding depth charges by writing game state straight into a
// Battle and reading back hit points, messages, beeps and pauses. Each of the three steps is
// tested alone: the explosion tests set the charge marks, positions and depth by hand and do not
// place them first. An explosion picks one target from the stored ranges and hit points, then
// takes the marked slots in the order stern, starboard, port. Table cases build a fresh Battle
// each, so no marks or damage carry over.
constexpr const char* kSunk = "◎◎◎◎◎  敵Ｕボート撃沈  ◎◎◎◎◎";
constexpr const char* kDamaged = "○○○○○  敵Ｕボート損傷  ○○○○○";
constexpr const char* kMissed = "●●●●●  はずれました  ●●●●●";

// One charge's own pauses: the boom, the rings out and back, the closing pause.
constexpr std::int64_t kChargePauses = 1000 + 7 * 200 + 500 + 7 * 200 + 2000;
// The salvo's closing pause.
constexpr std::int64_t kSalvoPause = 2000;

// The fuse is 1 plus the whole number of 15 m steps in the depth: 14.99 gives 1 + 0, 50 gives 1 +
// 3 = 4 and 100 gives 1 + 6 = 7.
TEST(DepthCharges, FuseGrowsOneTurnPerFull15Metres) {
  struct Case {
    float depth, fuse;
  } cases[] = {{0, 1}, {14, 1}, {14.99f, 1}, {15, 2}, {29.99f, 2}, {50, 4}, {100, 7}};
  for (auto c : cases) {
    Battle b;
    b.s.charge_depth = c.depth;
    b.s.charge_timer = 6;  // a running blackout keeps its count
    drop_depth_charges(b.g);
    EXPECT_EQ(b.s.charge_fuse, c.fuse) << c.depth;
    EXPECT_EQ(b.s.charges_pending, 1);
    EXPECT_EQ(b.s.charge_timer, 6);
  }
}

// The expected points lie around a destroyer at (600, 470), 40 units astern and 50 abeam, with y
// growing downwards. The floored y offset is subtracted, so it rounds the other way: at heading
// -45 the stern offset is 28.28 in x and -28.28 in y, giving 600 + 28 = 628 and 470 + 29 = 499.
TEST(DepthCharges, ChargesFallAsternAndAbeamWithFlooredOffsets) {
  // The game's pi and pi/2 are a hair small: a tiny negative offset floors to -1.
  struct Case {
    float heading;
    float stern[2], starboard[2], port[2];
  } cases[] = {
      {0, {600, 510}, {650, 470}, {550, 470}},   {90, {560, 471}, {600, 520}, {600, 420}},
      {180, {599, 430}, {550, 471}, {650, 470}}, {-90, {640, 470}, {600, 420}, {599, 520}},
      {-45, {628, 499}, {635, 435}, {564, 506}},
  };
  for (const Case& c : cases) {
    Battle b;
    b.s.destroyer_heading = c.heading;
    b.s.charge_stern = b.s.charge_starboard = b.s.charge_port = 1;
    place_depth_charges(b.g);
    EXPECT_EQ(b.s.charge_x(1), c.stern[0]) << c.heading;
    EXPECT_EQ(b.s.charge_y(1), c.stern[1]) << c.heading;
    EXPECT_EQ(b.s.charge_x(2), c.starboard[0]) << c.heading;
    EXPECT_EQ(b.s.charge_y(2), c.starboard[1]) << c.heading;
    EXPECT_EQ(b.s.charge_x(3), c.port[0]) << c.heading;
    EXPECT_EQ(b.s.charge_y(3), c.port[1]) << c.heading;
  }
}

TEST(DepthCharges, UnmarkedSlotsKeepTheirOldPositions) {
  Battle b;
  // Values that placing could not produce here, so an overwritten stern slot would show.
  b.s.charge_x(1) = -7;
  b.s.charge_y(1) = -8;
  b.s.charge_starboard = 1;
  place_depth_charges(b.g);
  EXPECT_EQ(b.s.charge_x(1), -7);
  EXPECT_EQ(b.s.charge_y(1), -8);
  EXPECT_EQ(b.s.charge_x(2), 650);
}

// A salvo of one stern charge at (0, 0), exploding at depth 50 m, against
// U-boat 1 placed at (dx, dy) and depth 50 + dz.
struct Shot {
  const char* what;
  float dx, dy, dz;
  float hp_before, hp_after;
  const char* message;
};

// Distance is measured in three dimensions and both radii, 20 and 40, are inclusive. With dx 20
// and dz 0.5 it is about 20.006, so the charge only damages; 24 and 32 give exactly 40. Damage
// takes one hit point, while a kill sets them to 0.
TEST(DepthCharges, KillAndDamageReachExactlyToTheirRadii) {
  const Shot shots[] = {
      {"on top", 0, 0, 0, 5, 0, kSunk},
      {"at the kill radius", 20, 0, 0, 5, 0, kSunk},
      {"just past the kill radius", 20, 0, 0.5f, 5, 4, kDamaged},
      {"at the damage radius", 0, 40, 0, 5, 4, kDamaged},
      {"diagonal at the damage radius", 24, 32, 0, 5, 4, kDamaged},
      {"just past the damage radius", 40, 0, 0.5f, 5, 5, kMissed},
      {"straight below, 50 m deeper", 0, 0, 50, 5, 5, kMissed},
      {"damage sinks the last hit point", 30, 0, 0, 1, 0, kSunk},
  };
  for (const Shot& c : shots) {
    Battle b;
    b.s.charge_stern = 1;
    b.s.charge_x(1) = 0;
    b.s.charge_y(1) = 0;
    b.s.charge_depth = 50;
    b.place_uboat(1, c.dx, c.dy, 50 + c.dz);
    b.place_uboat(2, 3000, 3000, 50);
    b.s.uboat_hp(1) = c.hp_before;
    // The target is chosen by these stored ranges, not by the positions, so they must favour
    // U-boat 1.
    b.s.uboat_range(1) = 10;
    b.s.uboat_range(2) = 900;
    explode_depth_charges(b.g);
    EXPECT_EQ(b.s.uboat_hp(1), c.hp_after) << c.what;
    EXPECT_TRUE(b.host.showed(1, c.message)) << c.what;
    EXPECT_EQ(b.s.sonar_blind, 1) << c.what;
  }
}

// A sunk U-boat is passed over however near it is: at ranges 10 and 500 with hit points 0 and 5,
// the target is 2.
TEST(DepthCharges, TargetIsTheNearerLivingUboatOneOnATie) {
  struct Case {
    float range1, range2, hp1, hp2, target;
  } cases[] = {
      {300, 300, 5, 5, 1}, {300, 299, 5, 5, 2}, {299, 300, 5, 5, 1},
      {10, 500, 0, 5, 2},  {500, 10, 5, 0, 1},  {500, 10, 5, 5, 2},
  };
  for (auto c : cases) {
    Battle b;
    b.s.uboat_range(1) = c.range1;
    b.s.uboat_range(2) = c.range2;
    b.s.uboat_hp(1) = c.hp1;
    b.s.uboat_hp(2) = c.hp2;
    explode_depth_charges(b.g);
    EXPECT_EQ(b.s.target_boat, c.target) << c.range1 << " " << c.range2;
  }
}

TEST(DepthCharges, TheUboatNotChosenIsNeverHarmed) {
  Battle b;
  b.s.charge_stern = 1;
  b.s.charge_x(1) = 100;
  b.s.charge_y(1) = 100;
  b.s.charge_depth = 30;
  b.place_uboat(1, 400, 400, 30);
  b.place_uboat(2, 100, 100, 30);  // right under the charge
  // Equal ranges make U-boat 1 the target, although it lies about 424 units from the charge and
  // U-boat 2 lies at distance 0.
  b.s.uboat_range(1) = 200;
  b.s.uboat_range(2) = 200;
  explode_depth_charges(b.g);
  EXPECT_EQ(b.s.target_boat, 1);
  EXPECT_EQ(b.s.uboat_hp(2), 5);
  EXPECT_EQ(b.s.uboat_hp(1), 5);
  EXPECT_TRUE(b.host.showed(1, kMissed));
}

// Three charges against one U-boat at (0, 0), 40 m deep; charge i lies at
// horizontal distance d[i] from it.
Battle& salvo(Battle& b, float stern, float starboard, float port) {
  b.s.charge_stern = b.s.charge_starboard = b.s.charge_port = 1;
  const float d[3] = {stern, starboard, port};
  for (int i = 1; i <= 3; ++i) {
    b.s.charge_x(i) = d[i - 1];
    b.s.charge_y(i) = 0;
  }
  b.s.charge_depth = 40;
  // The U-boat shares the charges' depth, so the distance to charge i is exactly d[i - 1].
  b.place_uboat(1, 0, 0, 40);
  b.place_uboat(2, 2000, 2000, 40);
  b.s.uboat_range(1) = 50;
  b.s.uboat_range(2) = 2000;
  return b;
}

TEST(DepthCharges, ChargesExplodeSternStarboardPortWhateverTheMarks) {
  Battle b;
  salvo(b, 100, 30, 5);  // stern misses, starboard damages, port sinks
  explode_depth_charges(b.g);
  const int miss = b.host.first_showing(1, kMissed);
  const int damage = b.host.first_showing(1, kDamaged);
  const int kill = b.host.first_showing(1, kSunk);
  // A negative index would satisfy the comparisons below, so the first message must be known to
  // have appeared.
  ASSERT_GE(miss, 0);
  EXPECT_LT(miss, damage);
  EXPECT_LT(damage, kill);
  EXPECT_EQ(b.s.uboat_hp(1), 0);
  EXPECT_EQ(b.beeps(), 3);
  // The damage scene for 4 and the sinking scene, each with its messages.
  EXPECT_EQ(b.pauses(), kSalvoPause + 3 * kChargePauses + (3000 + 2000) + (28000 + 2000));
}

// Distances 0 and 10 are both within the kill radius of 20. The target stays fixed for the whole
// salvo, so the second charge hits a U-boat already at 0 and plays the scene again.
TEST(DepthCharges, ASecondKillShowsTheSinkingAgain) {
  Battle b;
  salvo(b, 0, 10, 100);
  explode_depth_charges(b.g);
  EXPECT_EQ(b.s.uboat_hp(1), 0);
  EXPECT_EQ(b.pauses(), kSalvoPause + 3 * kChargePauses + 2 * (28000 + 2000));
}

TEST(DepthCharges, DamageAfterAKillGoesToMinusOneAndBackToZero) {
  Battle b;
  salvo(b, 0, 30, 100);
  explode_depth_charges(b.g);
  // At -1 the damage sequence shows no scene (its closing pause only) and the
  // message says damaged, not sunk; the hit points then return to 0.
  EXPECT_EQ(b.s.uboat_hp(1), 0);
  EXPECT_EQ(b.pauses(), kSalvoPause + 3 * kChargePauses + (28000 + 2000) + (2000 + 2000));
  const int kill = b.host.first_showing(1, kSunk);
  const int damage = b.host.first_showing(1, kDamaged);
  ASSERT_GE(kill, 0);
  EXPECT_GT(damage, kill);
}

TEST(DepthCharges, KillRadiusBeyondDamageRadiusSinksAndThenSaysMissed) {
  Battle b;
  b.s.kill_radius = 50;
  salvo(b, 45, 500, 500);
  // The other two charges would miss at 500 and show the same message, which would satisfy the
  // last check whatever the stern charge did.
  b.s.charge_starboard = b.s.charge_port = 0;
  explode_depth_charges(b.g);
  EXPECT_EQ(b.s.uboat_hp(1), 0);
  const int kill = b.host.first_showing(1, kSunk);
  ASSERT_GE(kill, 0);
  EXPECT_GT(b.host.first_showing(1, kMissed), kill);
}

TEST(DepthCharges, AnEmptySalvoStillBlindsTheSonar) {
  Battle b;
  // Text on row 3 must exist beforehand for the check that the explosion clears it to mean
  // anything.
  b.g.print_at(3, 1, "left over");
  b.s.uboat_range(1) = 100;
  b.s.uboat_range(2) = 200;
  explode_depth_charges(b.g);
  EXPECT_EQ(b.beeps(), 3);
  EXPECT_EQ(b.pauses(), kSalvoPause);
  EXPECT_EQ(b.s.sonar_blind, 1);
  EXPECT_EQ(testing::row_text(b.scr, 3), "");
  EXPECT_EQ(b.s.uboat_hp(1), 5);
}

TEST(DepthCharges, ExplosionMessagesAreBlackOnTheMessageBox) {
  Battle b;
  salvo(b, 100, 500, 500);
  b.s.charge_starboard = b.s.charge_port = 0;
  explode_depth_charges(b.g);
  bool boom = false;
  // Each matching frame overwrites the result, so the last one showing both lines decides.
  for (const auto& f : b.host.frames)
    if (f.rows[0] == "ズシ～～～～ン" && f.rows[1] == "★★★★★  爆雷爆発！！！  ★★★★★")
      boom = f.attr[0] == 0 && f.attr[1] == 0;
  EXPECT_TRUE(boom);
  // The black used for the messages must not leak into later printing.
  EXPECT_EQ(b.scr.text_color(), 7);
}

}  // namespace
}  // namespace escort
