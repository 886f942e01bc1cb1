// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// A battle's result line in KIROKU.DAT, written once, and read back.
#include <gtest/gtest.h>

#include "scenario.h"

namespace escort::testing {
namespace {

using namespace std::string_literals;

// Title, briefing, "1", the announcement, then the quit row of the menu.
const std::string kQuitBattle = "<RET><RET>1<RET><DOWN><DOWN><DOWN><DOWN><RET>";

TEST(StoredResults, QuitBattleAppendsOneLineAndTheViewerShowsIt) {
  Scenario s = run_headless(kQuitBattle + "<snap:question>y<RET><RET>3<snap:viewer>", "00:00:00",
                            "5,90,9,0,100\r\n");
  EXPECT_EQ(s.kiroku(), "5,90,9,0,100\r\n1,100,10,0,0\r\n"s);
  EXPECT_EQ(s.row("question", 4).rfind("もう一度　やりますか(Y/N)?", 0), 0u);
  EXPECT_EQ(s.attr_at("question", 4, 1), 0);  // black, in the message box
  std::string row = s.row("viewer", 3);
  EXPECT_EQ(row.substr(0, 3), " 1 ");
  EXPECT_EQ(row.substr(14, 5), " 100 ");
  EXPECT_EQ(row.substr(28, 4), " 10 ");
}

TEST(StoredResults, UnclearAnswersAskAgainWithoutASecondLine) {
  Scenario s = run_headless(kQuitBattle + "<RET>maybe<RET><snap:again>n<RET>");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.kiroku(), "1,100,10,0,0\r\n"s);
  EXPECT_EQ(s.row("final", 3), std::string(19, ' ') + "お疲れさまでした(^_^)");
  EXPECT_EQ(s.row("final", 5), std::string(19, ' ') + "また遊んでやってくださいね");
  EXPECT_EQ(s.row("final", 7), std::string(19, ' ') + "       (^.-)-☆");
}

TEST(StoredResults, TwoBattlesTwoLines) {
  Scenario s = run_headless(kQuitBattle + "Y<RET>" + kQuitBattle.substr(5) + "N<RET>");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.kiroku(), "1,100,10,0,0\r\n1,100,10,0,0\r\n"s);
}

TEST(StoredResults, TrailingBlankLinesAreNotDamage) {
  Scenario s = run_headless("<RET><RET>3<snap:viewer>", "00:00:00", "3,4,5,6,7\r\n\r\n  \r\n");
  EXPECT_EQ(s.status, 3);
  EXPECT_EQ(s.row("viewer", 2).substr(0, 3), " 3 ");
  EXPECT_EQ(s.row("viewer", 3), "");
}

}  // namespace
}  // namespace escort::testing
