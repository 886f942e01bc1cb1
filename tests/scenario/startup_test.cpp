// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Start-up, the briefing and the main menu, as a player meets them.
#include <gtest/gtest.h>

#include "scenario.h"

namespace escort::testing {
namespace {

using namespace std::string_literals;

// These keys lead to the second briefing page, which also holds the menu. As this is a plain
// pointer, tests wrap it in std::string before adding more keys with +.
const char* const kThrough = "<RET><RET>";  // the title and the first page

TEST(StartUp, MissingResultsFileShowsError53AndCreatesNoFile) {
  // std::nullopt starts the run with no KIROKU.DAT at all, unlike the default, which is an empty
  // file. The x answers the report's request for a key.
  Scenario s = run_headless("<RET><snap:report>x", "00:00:00", std::nullopt);
  EXPECT_EQ(s.status, 1);
  std::vector<std::string> text = s.text("report");
  // The report's row is not fixed, so it is searched for. If it is not found, at stays -1 and the
  // ASSERT ends the test before at is used as an index.
  int at = -1;
  for (int r = 0; r < 25; ++r)
    if (text[r] == "ファイルが見つかりません(ERR=53)") at = r;
  ASSERT_GE(at, 0);
  // Only the start of the line is compared, which leaves the address itself open.
  EXPECT_EQ(text[at + 1].rfind("module=KOBARU4  at address ", 0), 0u);
  EXPECT_EQ(text[at + 2], "何かキーを押してください");
  EXPECT_FALSE(s.kiroku().has_value());
}

TEST(StartUp, TitleWaitsForReturnThenTheFirstBriefingPage) {
  // The letters without a Return are echoed after the prompt and do not leave the title.
  Scenario s = run_headless("typed<snap:title><RET><snap:page1>");
  // Status 3 is how a run ends when its keys run out while the game still waits for one.
  EXPECT_EQ(s.status, 3);
  EXPECT_EQ(s.row("title", 24), std::string(22, ' ') + "PUSH RETURN KEY? typed");
  EXPECT_EQ(s.row("page1", 5),
            std::string(15, ' ') + "あなたは輸送船団を護衛している駆逐艦の艦長です");
  EXPECT_EQ(s.row("page1", 9),
            std::string(15, ' ') + "あなたの任務はＵボートを捕捉して沈めることです");
  EXPECT_EQ(s.row("page1", 24), std::string(25, ' ') + "PUSH RETURN KEY?");
  EXPECT_EQ(s.kiroku(), ""s);  // an empty file is read and left alone
}

TEST(StartUp, SecondPageAndTheMenu) {
  Scenario s = run_headless(std::string(kThrough) + "<snap:page2>");
  const std::string p = "page2";
  // The last argument is a width in columns, not characters: these seven double-width characters
  // take 14.
  EXPECT_EQ(s.text_at(p, 1, 11, 14), "駆逐艦のデ－タ");
  EXPECT_EQ(s.text_at(p, 3, 11, 20), "速力：最大２１ノット");
  // The row-4 texts overlap by one column: the colon's second half is
  // overwritten, so its first half shows as a blank.
  EXPECT_EQ(s.text_at(p, 4, 11, 5), "爆雷 ");
  EXPECT_EQ(s.text_at(p, 4, 16, 44), "半径２０Ｍ以内にＵボ－トがいれば撃沈できます");
  EXPECT_EQ(s.text_at(p, 5, 16, 50), "半径４０Ｍ以内にＵボ－トがいれば損傷を与えられます");
  EXPECT_EQ(s.text_at(p, 6, 16, 58), "速力１０ノット以下では自艦に被害が生じるので投下できません");
  EXPECT_EQ(s.text_at(p, 7, 11, 31), "ソナ－：探知範囲 ３０－４５０Ｍ");
  EXPECT_EQ(s.text_at(p, 8, 16, 58), "Ｕボ－トが４５０Ｍ以上離れていると探知範囲外と表示されます");
  // The 32 double-width characters fill columns 16 to 79, so the slice of 65 ends with the blank
  // in column 80; the sentence goes on in row 10.
  EXPECT_EQ(s.text_at(p, 9, 16, 65),
            "Ｕボ－トが３０Ｍ以内にいるとソナ－の発射音と反射音が区別できない ");
  EXPECT_EQ(s.text_at(p, 10, 16, 26), "ため探知不能と表示されます");
  EXPECT_EQ(s.text_at(p, 21, 26, 18), "１：ゲームスタート");
  EXPECT_EQ(s.text_at(p, 22, 26, 12), "２：条件変更");
  EXPECT_EQ(s.text_at(p, 23, 26, 14), "３：過去の成績");
  EXPECT_EQ(s.text_at(p, 24, 26, 22), "番号を選択してください");
}

TEST(StartUp, MenuIgnoresOtherKeys) {
  Scenario s = run_headless(std::string(kThrough) + "<snap:menu>x0<UP><RET>9<snap:after>");
  // Two keys to get here and five at the menu: the count shows that the ignored keys were really
  // taken, not left waiting.
  EXPECT_EQ(s.keys, 7);
  EXPECT_EQ(s.text("after"), s.text("menu"));
}

TEST(StartUp, HistoryReturnsToAMenuOnAnEmptyTextLayer) {
  // The first 3 opens the past results and the second is the key that leaves them.
  Scenario s = run_headless(std::string(kThrough) + "33<snap:menu>");
  std::vector<std::string> text = s.text("menu");
  // The vector counts from 0, so screen row r is text[r - 1] and text[24] below is row 25.
  for (int r = 1; r <= 20; ++r) EXPECT_EQ(text[r - 1], "") << "row " << r;
  EXPECT_EQ(s.text_at("menu", 21, 26, 18), "１：ゲームスタート");
  EXPECT_EQ(s.text_at("menu", 24, 26, 22), "番号を選択してください");
  EXPECT_EQ(text[24], "");
}

TEST(StartUp, OneAnnouncesTheBattle) {
  Scenario s = run_headless(std::string(kThrough) + "1<snap:announce>");
  EXPECT_EQ(s.beeps, 3);
  EXPECT_EQ(s.row("announce", 5), std::string(20, ' ') + "船団がＵボ－トの攻撃をうけました ！！");
  EXPECT_EQ(s.row("announce", 9), std::string(20, ' ') + "☆ ☆ ☆  戦 闘 開 始 ！！！  ☆ ☆ ☆");
  EXPECT_EQ(s.row("announce", 1), "");  // the briefing text is gone
  EXPECT_EQ(s.row("announce", 24), std::string(25, ' ') + "PUSH RETURN KEY?");
}

}  // namespace
}  // namespace escort::testing
