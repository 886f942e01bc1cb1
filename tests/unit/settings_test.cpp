// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "fake_host.h"
#include "records/settings_screen.h"
#include "screen/text_codec.h"
#include "shell/battle_setup.h"

namespace escort {
namespace {

using testing::FakeHost;
using testing::text_at;

// Drives the settings screen with scripted keystrokes and checks what it leaves in the game state
// and on the text and pixel screen. Keys are queued on the fake host, settings_screen consumes
// them until "0" closes it, and the tests then read g.s or the cells through text_at. The
// fixture's SetUp runs before each test and is called again inside tests that need several fresh
// starts. Script and screen must agree: a script without a closing "0" ends in ProgramExit, which
// run reports as false.
class Settings : public ::testing::Test {
 protected:
  FakeHost host;
  Screen scr{host};
  Game g{scr};

  void SetUp() override {
    scr.init_screen();
    scr.set_window(0, 0, 639, 399);
    scr.set_view(0, 0, 639, 399, -1, -1);
    apply_defaults_and_resets(g.s);
  }

  // Runs the screen with these keys; true if it returned (after "0").
  bool run(const std::string& keys) {
    host.type(keys);
    try {
      settings_screen(g);
    } catch (const ProgramExit&) {
      return false;
    }
    return true;
  }
};

TEST_F(Settings, EachQuestionSetsItsSetting) {
  // In each script the first key picks a question, the text up to Enter answers it, and the last
  // "0" leaves. "225.5\r0" is question 2 answered with 25.5. Columns not touched by a script hold
  // the defaults 20, 40 and 50. Question 5 also drives the position setting: "y" turns it on
  // together with beginner mode, and "n" turns both off.
  struct Case {
    const char* keys;
    float uboat_color, kill, damage;
    int wait;
    const char* beginner;
    const char* position;
  } cases[] = {
      {"1y\r0", 2, 20, 40, 50, "ＯＦＦ", "表示する"},
      {"1Y\r0", 2, 20, 40, 50, "ＯＦＦ", "表示する"},
      {"1Yes\r0", 1, 20, 40, 50, "ＯＦＦ", "表示しない"},  // only one-letter answers count
      {"1y\r1n\r0", 1, 20, 40, 50, "ＯＦＦ", "表示しない"},
      {"225.5\r0", 1, 25.5f, 40, 50, "ＯＦＦ", "表示しない"},
      {"2-3\r0", 1, -3, 40, 50, "ＯＦＦ", "表示しない"},
      {"30\r0", 1, 20, 0, 50, "ＯＦＦ", "表示しない"},
      {"40\r0", 1, 20, 40, 0, "ＯＦＦ", "表示しない"},
      {"4-7\r0", 1, 20, 40, -7, "ＯＦＦ", "表示しない"},
      {"42.5\r0", 1, 20, 40, 2, "ＯＦＦ", "表示しない"},  // rounded half to even
      {"5Y\r0", 2, 20, 40, 50, "ＯＮ", "表示する"},
      {"5y\r1N\r0", 1, 20, 40, 50, "ＯＮ", "表示しない"},  // beginner mode stays on
      {"5y\r5n\r0", 1, 20, 40, 50, "ＯＦＦ", "表示しない"},
      {"5Y\r5N\r0", 1, 20, 40, 50, "ＯＦＦ", "表示しない"},
      {"5x\r0", 1, 20, 40, 50, "ＯＦＦ", "表示しない"},
      {"9a 0", 1, 20, 40, 50, "ＯＦＦ", "表示しない"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Without this, a row would inherit the values set by the row before it.
    SetUp();
    ASSERT_TRUE(run(c.keys));
    EXPECT_EQ(g.s.uboat_color, c.uboat_color);
    EXPECT_EQ(g.s.kill_radius, c.kill);
    EXPECT_EQ(g.s.damage_radius, c.damage);
    EXPECT_EQ(g.s.wait_factor, c.wait);
    EXPECT_EQ(utf8_of(g.s.beginner_label), c.beginner);
    EXPECT_EQ(utf8_of(g.s.position_label), c.position);
    // Catches a screen that closes too early: in "30\r0" the first 0 is an answer, and taking it
    // as the exit key would leave keys queued.
    EXPECT_FALSE(host.keys_left());
  }
}

TEST_F(Settings, BeforeTheFirstBattleTheListShowsTheDefaults) {
  // Kill radius and position are changed on the way, yet the list still shows the defaults.
  ASSERT_TRUE(run("233\r1y\r0"));
  EXPECT_EQ(text_at(scr, 5, 17), "１：敵潜の位置表示（初期設定は「表示しない」）");
  EXPECT_EQ(text_at(scr, 7, 17), "２：爆雷の撃沈範囲（初期設定は２０ｍ）");
  EXPECT_EQ(text_at(scr, 9, 17), "３：爆雷の有効範囲（初期設定は４０ｍ）");
  EXPECT_EQ(text_at(scr, 11, 17), "４：待機時間係数（初期設定は５０）");
  EXPECT_EQ(text_at(scr, 13, 17), "５：初心者モード（初期設定はＯＦＦ）");
  EXPECT_EQ(text_at(scr, 15, 17), "０：ゲームスタート");
  EXPECT_EQ(text_at(scr, 19, 17), "番号を選択してください");
  EXPECT_EQ(text_at(scr, 21), "");
  EXPECT_EQ(text_at(scr, 22), "");
  // The frame: green double outline, blue inside.
  EXPECT_EQ(scr.pixel(100, 30), 4);
  EXPECT_EQ(scr.pixel(549, 389), 4);
  EXPECT_EQ(scr.pixel(102, 32), 1);
  // One pixel left of the corner is untouched, so the frame starts exactly at x = 100.
  EXPECT_EQ(scr.pixel(99, 30), 0);
}

TEST_F(Settings, AfterABattleTheListShowsTheValuesInForce) {
  // This flag switches the list from the default wording to the current values.
  g.s.game_played = 1;
  g.s.kill_radius = 25.5f;
  // Too wide for the three-digit field, so it is shown in full behind a "%". The 25.5 above is
  // only rounded for display, to 26.
  g.s.damage_radius = 1000;
  g.s.wait_factor = 1234567;
  g.s.position_label = "表示する"_sj;
  g.s.beginner_label = "ＯＮ"_sj;
  ASSERT_TRUE(run("240\r0"));  // changed now, shown only at the next opening
  EXPECT_EQ(text_at(scr, 5, 17), "１：敵潜の位置表示（現在：表示する  ）");
  EXPECT_EQ(text_at(scr, 7, 17), "２：爆雷の撃沈範囲（現在： 26 ｍ）");
  EXPECT_EQ(text_at(scr, 9, 17), "３：爆雷の有効範囲（現在：%1000 ｍ）");
  EXPECT_EQ(text_at(scr, 11, 17), "４：待機時間係数（現在： 1234567）");
  EXPECT_EQ(text_at(scr, 13, 17), "５：初心者モード（現在：ＯＮ       ）");
  EXPECT_EQ(g.s.kill_radius, 40);
}

TEST_F(Settings, ANumberQuestionShowsTheValueInForce) {
  struct Case {
    const char* key;
    const char* current;
    const char* prompt;
  } cases[] = {
      {"2", "（現在： 20 ｍ）", "爆雷の撃沈範囲を設定してください?"},
      {"3", "（現在： 40 ｍ）", "爆雷の有効範囲を設定してください?"},
      {"4", "（現在：      50）", "待機時間係数を入力してください(1以上の整数)?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    SetUp();
    // Leaving the question unanswered keeps its prompt on screen for the checks below.
    EXPECT_FALSE(run(c.key));  // the keys run out inside the question
    EXPECT_EQ(text_at(scr, 22, 25), c.current);
    EXPECT_EQ(text_at(scr, 21, 17), c.prompt);
  }
  SetUp();
  EXPECT_FALSE(run("1"));
  EXPECT_EQ(text_at(scr, 21, 17), "敵潜の位置を表示しますか(Y/N)?");
  SetUp();
  EXPECT_FALSE(run("5"));
  EXPECT_EQ(text_at(scr, 21, 17), "初心者モードをＯＮにしますか(Y/N)?");
}

TEST_F(Settings, ARefusedNumberIsAskedAgainOneRowLower) {
  // "12abc" is refused as a whole; its leading 12 is not taken.
  EXPECT_FALSE(run("212abc\r"));
  EXPECT_EQ(text_at(scr, 22), "再入力してください      （現在： 20 ｍ）");
  EXPECT_EQ(text_at(scr, 23), "爆雷の撃沈範囲を設定してください?");

  SetUp();
  ASSERT_TRUE(run("212abc\r30\r0"));
  EXPECT_EQ(g.s.kill_radius, 30);
  // Only rows 21 and 22 are blanked from column 17: the refusal keeps its
  // first sixteen columns and the second question stays.
  EXPECT_EQ(text_at(scr, 22), "再入力してくださ");
  EXPECT_EQ(text_at(scr, 23), "爆雷の撃沈範囲を設定してください? 30");
}

TEST_F(Settings, OtherKeysOnlyAskForANumberAgain) {
  // Queued ahead of "x0", so a key without a character is tried first.
  host.press(KeyCode::Down);
  EXPECT_TRUE(run("x0"));
  EXPECT_EQ(text_at(scr, 19, 17), "番号を選択してください");
  EXPECT_EQ(g.s.settings_key, "0");
}

}  // namespace
}  // namespace escort
