// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "player/hedgehog.h"

#include <gtest/gtest.h>

#include <string>

#include "weapon_test_support.h"

namespace escort {
namespace {

using testing::Battle;

constexpr const char* kHit = "☆☆☆  ヘッジホッグ命中  ！！！  ☆☆☆";
constexpr const char* kMissed = "ヘッジホッグははずれました";

TEST(Hedgehog, PatternsLand200MetresAheadAt45Degrees) {
  // INT of a negative product floors away from zero: the left side lands a
  // metre farther out than the right. At heading 45 the left side's angle
  // is exactly 0 in single precision; held wider (x87) it is -1.86e-8 and
  // lands a metre west. Fired alone, nothing makes the compiler store it.
  enum Sides { kBoth, kRightOnly, kLeftOnly };
  struct Case {
    float heading;
    Sides sides;
    float right[2], left[2];
  } cases[] = {
      {0, kBoth, {741, 329}, {458, 329}},   {90, kBoth, {741, 612}, {741, 329}},
      {-45, kBoth, {600, 270}, {400, 470}}, {180, kBoth, {458, 612}, {741, 612}},
      {45, kBoth, {800, 470}, {600, 270}},  {45, kLeftOnly, {0, 0}, {600, 270}},
      {45, kRightOnly, {800, 470}, {0, 0}}, {-45, kRightOnly, {600, 270}, {0, 0}},
  };
  for (const Case& c : cases) {
    Battle b;
    b.s.destroyer_heading = c.heading;
    b.s.hedgehog_right = c.sides != kLeftOnly;
    b.s.hedgehog_left = c.sides != kRightOnly;
    b.s.hedgehog_timer = 9;
    fire_hedgehog(b.g);
    const std::string what =
        "heading " + std::to_string(c.heading) + " sides " + std::to_string(c.sides);
    EXPECT_EQ(b.s.hedgehog_pending, 1);
    EXPECT_EQ(b.s.hedgehog_timer, 0);
    EXPECT_EQ(b.s.hedgehog_x(1), c.right[0]) << what;
    EXPECT_EQ(b.s.hedgehog_y(1), c.right[1]) << what;
    EXPECT_EQ(b.s.hedgehog_x(2), c.left[0]) << what;
    EXPECT_EQ(b.s.hedgehog_y(2), c.left[1]) << what;
  }
}

// The right pattern at (500, 500), tested at a given timer against U-boat 1
// at a horizontal offset and depth; U-boat 2 far away.
struct Probe {
  const char* what;
  float dx, depth, timer;
  bool hit;
};

TEST(Hedgehog, HitNeedsBoth30MetresAnd10MetresOfDepth) {
  const Probe probes[] = {
      {"25 m off, 5 m above the pattern (25.5 m)", 25, 25, 7, true},
      {"20 m off, 15 m below the pattern (25 m)", 20, 45, 7, false},
      {"right on it, exactly 10 m deeper", 0, 40, 7, true},
      {"right on it, 10.5 m deeper", 0, 40.5f, 7, false},
      {"exactly 30 m off at its depth", 30, 30, 7, true},
      {"30 m off and 1 m deeper", 30, 31, 7, false},
      {"first test at 10 m", 0, 0, 5, true},
      {"last test at 100 m", 0, 100, 14, true},
  };
  for (const Probe& p : probes) {
    Battle b;
    b.s.hedgehog_right = 1;
    b.s.hedgehog_side = 1;
    b.s.hedgehog_x(1) = 500;
    b.s.hedgehog_y(1) = 500;
    b.s.hedgehog_pending = 1;
    b.s.hedgehog_timer = p.timer;
    b.s.attack_busy = 1;
    b.place_uboat(1, 500 + p.dx, 500, p.depth);
    b.place_uboat(2, -2000, -2000, 50);
    hedgehog_hit_test(b.g);
    EXPECT_EQ(b.s.uboat_hp(1), p.hit ? 1 : 5) << p.what;
    EXPECT_EQ(b.host.showed(1, kHit), p.hit) << p.what;
    EXPECT_EQ(b.s.hedgehog_timer, p.hit ? 0 : p.timer) << p.what;
  }
}

// A salvo at timer 7 (pattern at 30 m) with both sides fired; the turn loop's
// two calls of one turn.
struct Salvo : Battle {
  Salvo() {
    s.hedgehog_right = s.hedgehog_left = 1;
    s.hedgehog_x(1) = 500;
    s.hedgehog_y(1) = 500;
    s.hedgehog_x(2) = 300;
    s.hedgehog_y(2) = 500;
    s.hedgehog_pending = 1;
    s.hedgehog_timer = 7;
    s.attack_busy = 1;
    place_uboat(1, 500, 500, 30);
    place_uboat(2, 2000, 2000, 30);
  }
  void turn() {
    const float timer = s.hedgehog_timer;  // read once for both calls
    if (timer < 5 || timer > 14) return;
    if (s.hedgehog_right == 1) {
      s.hedgehog_side = 1;
      hedgehog_hit_test(g);
    }
    if (s.hedgehog_left == 1) {
      s.hedgehog_side = 2;
      hedgehog_hit_test(g);
    }
  }
};

TEST(Hedgehog, HitOnAnIntactUboatLeavesOneHitPointAndStartsTheBlackout) {
  Salvo b;
  b.turn();
  EXPECT_EQ(b.s.uboat_hp(1), 1);
  EXPECT_EQ(b.s.target_boat, 1);
  EXPECT_EQ(b.beeps(), 3);
  // Hit message, then the hit-points-1 scene.
  EXPECT_EQ(b.pauses(), 2000 + 5000);
  EXPECT_FALSE(b.host.showed(1, kMissed));
  EXPECT_EQ(b.s.sonar_blind, 1);
  EXPECT_EQ(b.s.attack_busy, 1);
  EXPECT_EQ(b.s.charges_pending, 1);
  EXPECT_EQ(b.s.charge_timer, 0);
  EXPECT_EQ(b.s.charge_fuse, 0);
  EXPECT_EQ(b.s.hedgehog_pending, 0);
  EXPECT_EQ(b.s.hedgehog_timer, 0);
  EXPECT_EQ(b.s.hedgehog_hit, 0);
  EXPECT_EQ(b.s.hedgehog_splash, 0);
  EXPECT_EQ(b.s.sunk_shown(1), 0);
  // The left side's call redrew both sides' rings after the hit erased them.
  EXPECT_EQ(b.scr.pixel(169 + 9, 237), 2);
  EXPECT_EQ(b.scr.pixel(102 + 9, 237), 2);
}

TEST(Hedgehog, OneHitPerAttack) {
  {
    // After the right side hits U-boat 1, the left side's test of the same
    // turn finds nothing, although U-boat 2 lies under the left pattern.
    Salvo b;
    b.place_uboat(2, 300, 500, 30);
    b.turn();
    EXPECT_EQ(b.s.uboat_hp(1), 1);
    EXPECT_EQ(b.s.uboat_hp(2), 5);
    EXPECT_EQ(b.beeps(), 3);
  }
  {
    // Both under the right pattern: only U-boat 1, tested first, is hit.
    Salvo b;
    b.place_uboat(2, 505, 500, 30);
    b.turn();
    EXPECT_EQ(b.s.uboat_hp(1), 1);
    EXPECT_EQ(b.s.uboat_hp(2), 5);
  }
}

TEST(Hedgehog, HitOnADamagedUboatSinksItAndAnnouncesIt) {
  Salvo b;
  b.s.uboat_hp(1) = 3;
  b.turn();
  EXPECT_EQ(b.s.uboat_hp(1), 0);
  EXPECT_EQ(b.s.sunk_shown(1), 1);
  EXPECT_TRUE(b.host.showed(1, "☆☆☆  敵潜 1は沈没しました  ☆☆☆"));
  // Hit message, sinking scene, sunk message.
  EXPECT_EQ(b.pauses(), 2000 + 28000 + 2000);
  EXPECT_EQ(b.beeps(), 6);
  // The sinking frees the attack row at once and leaves no attack running
  // (a pending one would land again three turns later); the sonar stays blind.
  EXPECT_EQ(b.s.attack_busy, 0);
  EXPECT_EQ(b.s.hedgehog_pending, 0);
  EXPECT_EQ(b.s.hedgehog_timer, 0);
  EXPECT_EQ(b.s.sonar_blind, 1);
  EXPECT_EQ(b.s.charges_pending, 1);
  EXPECT_EQ(testing::row_text(b.scr, 1), "");
}

TEST(Hedgehog, SinkingTheLastUboatEndsTheBattle) {
  Salvo b;
  b.s.uboat_hp(1) = 4;
  b.s.uboat_hp(2) = 0;
  b.s.sunk_shown(2) = 1;
  EXPECT_THROW(b.turn(), BattleOver);
  EXPECT_EQ(b.s.uboat_hp(1), 0);
  EXPECT_EQ(b.s.sunk_shown(1), 1);
}

TEST(Hedgehog, ASunkUboatIsHitAgainButNotAnnouncedAgain) {
  Salvo b;
  b.s.uboat_hp(1) = 0;
  b.s.sunk_shown(1) = 1;
  b.turn();
  EXPECT_EQ(b.s.uboat_hp(1), 0);
  EXPECT_TRUE(b.host.showed(1, kHit));
  EXPECT_FALSE(b.host.showed(1, "☆☆☆  敵潜 1は"));
  EXPECT_EQ(b.pauses(), 2000 + 28000);
  EXPECT_EQ(b.s.attack_busy, 1);
  EXPECT_EQ(b.s.sonar_blind, 1);
}

TEST(Hedgehog, ImpactShowsTheMessageAndRings) {
  Battle b;
  b.s.hedgehog_right = 1;
  b.s.hedgehog_x(1) = 300;
  b.s.hedgehog_y(1) = 300;
  hedgehog_impact(b.g);
  EXPECT_EQ(b.s.hedgehog_splash, 1);
  EXPECT_TRUE(b.host.showed(1, "ヘッジホッグ着弾！！！"));
  EXPECT_EQ(b.pauses(), 100);
  EXPECT_EQ(testing::row_text(b.scr, 1), "");
  // Ring of 28 m at 3 m per pixel: about 9 pixels right of the centre (300, 300) -> (102, 170).
  EXPECT_EQ(b.scr.pixel(102 + 9, 170), 2);
  EXPECT_EQ(b.scr.pixel(102 + 10, 170), 2);
}

TEST(Hedgehog, MissAtTimer15ClearsTheAttackAndErasesTheRings) {
  Battle b;
  b.s.hedgehog_right = 1;
  b.s.hedgehog_x(1) = 300;
  b.s.hedgehog_y(1) = 300;
  hedgehog_impact(b.g);
  b.s.hedgehog_pending = 1;
  b.s.hedgehog_timer = 15;
  b.s.attack_busy = 1;
  end_hedgehog_attack(b.g);
  EXPECT_TRUE(b.host.showed(1, kMissed));
  EXPECT_EQ(b.pauses(), 100 + 2000);
  EXPECT_EQ(b.s.attack_busy, 0);
  EXPECT_EQ(b.s.hedgehog_pending, 0);
  EXPECT_EQ(b.s.hedgehog_timer, 0);
  EXPECT_EQ(b.s.hedgehog_splash, 0);
  EXPECT_EQ(b.scr.pixel(102 + 9, 170), 1);
  EXPECT_EQ(b.scr.pixel(102 + 10, 170), 1);
  EXPECT_EQ(b.scr.text_color(), 7);
}

}  // namespace
}  // namespace escort
