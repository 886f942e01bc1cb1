// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The settings screen from the main menu.
#include <gtest/gtest.h>

#include "scenario.h"

namespace escort::testing {
namespace {

// Each test here scripts a whole run from the title, starting with these keys, so what follows
// them is typed into the settings screen. A <snap:NAME> keeps the screen at that point, and
// row(NAME, r) reads it back.
const std::string kSettings = "<RET><RET>2";  // title, first page, "2"

// Columns count from 1, so at(17, ...) puts 16 blanks before the text; col must be at least 1.
std::string at(int col, const std::string& text) { return std::string(col - 1, ' ') + text; }

TEST(SettingsScreen, ListsTheDefaultsBeforeTheFirstBattle) {
  Scenario s = run_headless(kSettings + "<snap:settings>");
  const std::string n = "settings";
  EXPECT_EQ(s.row(n, 5), at(17, "１：敵潜の位置表示（初期設定は「表示しない」）"));
  EXPECT_EQ(s.row(n, 7), at(17, "２：爆雷の撃沈範囲（初期設定は２０ｍ）"));
  EXPECT_EQ(s.row(n, 9), at(17, "３：爆雷の有効範囲（初期設定は４０ｍ）"));
  EXPECT_EQ(s.row(n, 11), at(17, "４：待機時間係数（初期設定は５０）"));
  EXPECT_EQ(s.row(n, 13), at(17, "５：初心者モード（初期設定はＯＦＦ）"));
  EXPECT_EQ(s.row(n, 15), at(17, "０：ゲームスタート"));
  EXPECT_EQ(s.row(n, 19), at(17, "番号を選択してください"));
  EXPECT_EQ(s.row(n, 21), "");
}

TEST(SettingsScreen, EachQuestionInTurn) {
  struct Case {
    const char* key;
    std::string row21, row22;
  } cases[] = {
      {"1", at(17, "敵潜の位置を表示しますか(Y/N)?"), ""},
      {"2", at(17, "爆雷の撃沈範囲を設定してください?"), at(25, "（現在： 20 ｍ）")},
      {"3", at(17, "爆雷の有効範囲を設定してください?"), at(25, "（現在： 40 ｍ）")},
      {"4", at(17, "待機時間係数を入力してください(1以上の整数)?"), at(25, "（現在：      50）")},
      {"5", at(17, "初心者モードをＯＮにしますか(Y/N)?"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A fresh run for each case, so no earlier answer alters the defaults shown.
    Scenario s = run_headless(kSettings + c.key + "<snap:question>");
    EXPECT_EQ(s.row("question", 21), c.row21);
    EXPECT_EQ(s.row("question", 22), c.row22);
  }
}

TEST(SettingsScreen, RefusedNumberIsAskedAgainOneRowLower) {
  // The 2 picks the question and 15,5 is the answer, refused for its comma; 25.5 is then accepted.
  Scenario s = run_headless(kSettings + "215,5<RET><snap:refused>25.5<RET><snap:after>0");
  EXPECT_EQ(s.row("refused", 22), "再入力してください      （現在： 20 ｍ）");
  EXPECT_EQ(s.row("refused", 23), "爆雷の撃沈範囲を設定してください?");
  EXPECT_EQ(s.row("after", 21), "");
  // Only the first 16 columns, eight double-width characters, are left of the refusal: row 22 is
  // blank from column 17 on, where the list begins.
  EXPECT_EQ(s.row("after", 22), "再入力してくださ");
  EXPECT_EQ(s.row("after", 23), "爆雷の撃沈範囲を設定してください? 25.5");
  EXPECT_EQ(s.row("after", 19), at(17, "番号を選択してください"));
}

TEST(SettingsScreen, ZeroStartsTheBattleAtOnce) {
  // The 0 right after 4 answers that question; the last 0 picks the start row.
  Scenario s = run_headless(kSettings + "1y<RET>40<RET>0<snap:announce>");
  EXPECT_EQ(s.row("announce", 9), at(21, "☆ ☆ ☆  戦 闘 開 始 ！！！  ☆ ☆ ☆"));
}

// The second round needs one <RET> before the menu, not two, as the title is not shown again.
// Question 4 is never opened, so its row must still say 50.
TEST(SettingsScreen, AfterABattleTheListShowsTheSettingsKept) {
  // Change the settings, quit the battle at once, play again, open the
  // settings screen again.
  Scenario s = run_headless(kSettings +
                            "1y<RET>225.5<RET>31000<RET>5y<RET>0"
                            "<RET><DOWN><DOWN><DOWN><DOWN><RET>y<RET>"
                            "<RET>2<snap:again>");
  EXPECT_EQ(s.row("again", 5), at(17, "１：敵潜の位置表示（現在：表示する  ）"));
  // The list shows whole metres, so 25.5 reads as 26.
  EXPECT_EQ(s.row("again", 7), at(17, "２：爆雷の撃沈範囲（現在： 26 ｍ）"));
  // The field is three columns wide; 1000 does not fit and is printed in full behind a % sign.
  EXPECT_EQ(s.row("again", 9), at(17, "３：爆雷の有効範囲（現在：%1000 ｍ）"));
  EXPECT_EQ(s.row("again", 11), at(17, "４：待機時間係数（現在：      50）"));
  EXPECT_EQ(s.row("again", 13), at(17, "５：初心者モード（現在：ＯＮ       ）"));
}

}  // namespace
}  // namespace escort::testing
