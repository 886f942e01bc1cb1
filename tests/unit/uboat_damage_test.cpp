// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "player/uboat_damage.h"

#include <gtest/gtest.h>

#include "weapon_test_support.h"

namespace escort {
namespace {

using testing::Battle;
using testing::Frame;

// Checks the message-box scenes that show_uboat_damage plays for the targeted U-boat, chosen by
// its hit points. Each test sets up a Battle, names the target and its hit points, and makes one
// call. The box is wiped by the time that call returns, so the pictures come from the frames the
// recording host kept at each wait, and the timing from the screen's pause count.
struct SceneCase {
  float hp;
  std::int64_t pause_total;
  // The message box as it stands at the closing pause (rows 1 to 4).
  const char* last_picture[4];
};

// Only 0 to 4 hit points have a scene; 5 and -1 show an empty box and still pause for 2000.
const SceneCase kScenes[] = {
    {4, 3000, {"電気が消えたぞ！！", "予備電源に切り替えろ！！", "", ""}},
    {3,
     9000,
     {"プシューーーー・・・・・", "浸水  ！！！  浸水  ！！！",
      "バルブ締めろ ！！！      キュ・キュ・キュ・", "浸水止まりました"}},
    {2,
     8000,
     {"プシューーーー・・・・・", "浸水  ！！！        浸水  ！！！", "グラ・・・グラ・・・",
      "艦が傾いたぞ  ！！！  バランス戻せ  ！！！"}},
    {1,
     5000,
     {"前部居住区浸水  ！！！", "浸水が止まりません ！！！", "防水扉閉めろ ！！！",
      "前部タンクブロー  ！！！"}},
    {0,
     28000,
     {"深度１５０・・深度２００・・深度２５０・・", "これまでか・・・・・・・・・(-_-;)",
      "グワ～～～ン～～～～ﾝ～～～", "バキ・バキ・バキ～～～"}},
    {5, 2000, {"", "", "", ""}},
    {-1, 2000, {"", "", "", ""}},
};

TEST(UboatDamage, EachHitPointCountHasItsSceneAndPauseTotal) {
  for (const SceneCase& c : kScenes) {
    Battle b;
    b.s.target_boat = 2;
    b.s.uboat_hp(2) = c.hp;
    // The other boat has 5 hit points, so reading the wrong boat would give an empty box and a
    // total of 2000.
    b.s.uboat_hp(1) = 5;
    show_uboat_damage(b.g);

    EXPECT_EQ(b.pauses(), c.pause_total) << "hp " << c.hp;
    // The last wait is the closing pause, over the whole picture of the scene.
    ASSERT_FALSE(b.host.frames.empty());
    const Frame& shown = b.host.frames.back();
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(shown.rows[r], c.last_picture[r]) << "hp " << c.hp << " row " << r + 1;
      if (*c.last_picture[r]) {
        EXPECT_EQ(shown.attr[r], 4) << "hp " << c.hp << " row " << r + 1;
      }
    }
    EXPECT_EQ(b.s.uboat_hp(2), c.hp);
    EXPECT_EQ(b.scr.text_color(), 7);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(testing::row_text(b.scr, r), "") << r;
  }
}

TEST(UboatDamage, SinkingShowsTheDescentBeforeTheWipe) {
  Battle b;
  b.s.target_boat = 1;
  b.s.uboat_hp(1) = 0;
  show_uboat_damage(b.g);
  const char* descent[4] = {
      "機関室浸水  ！！！  発射管室浸水  ！！！", "バランスがとれません  ！！！",
      "深度８０・・深度１００・・安全深度突破・・・", "深度１２０・・・沈降が止まりません ！！！"};
  bool seen = false;
  for (const Frame& f : b.host.frames) {
    bool all = true;
    for (int r = 0; r < 4; ++r) all = all && f.rows[r] == descent[r];
    seen = seen || all;
  }
  EXPECT_TRUE(seen);
}

TEST(UboatDamage, WipesOnlyTheFirst44Columns) {
  Battle b;
  b.g.print_at(1, 40, "abcdefgh");
  b.s.target_boat = 1;
  b.s.uboat_hp(1) = 4;
  show_uboat_damage(b.g);
  // The text fills columns 40 to 47: a to e lie in 40 to 44 and are blanked, f to h in 45 to 47
  // stay.
  EXPECT_EQ(testing::row_text(b.scr, 1), std::string(44, ' ') + "fgh");
}

}  // namespace
}  // namespace escort
