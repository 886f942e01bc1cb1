// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// What each key wait says it asks: the block a host may show apart, and
// whether Return alone answers.
#include <gtest/gtest.h>

#include "fake_host.h"
#include "in_temp_dir.h"
#include "player/attack_orders.h"
#include "player/command_menu.h"
#include "records/results_file.h"
#include "shell/program_flow.h"
#include "weapon_test_support.h"

namespace escort {
namespace {

using testing::FakeHost;

std::string shown(const Question& q) {
  return std::to_string(q.top) + "," + std::to_string(q.left) + "-" + std::to_string(q.bottom) +
         "," + std::to_string(q.right) + (q.return_only ? " return" : "");
}

class Questions : public testing::InTempDir {};

TEST_F(Questions, TheProgramsWaitsForReturnAloneAndItsMenu) {
  write_file(kResultsFile, "");
  FakeHost host;
  Screen scr{host};
  Game g{scr};
  scr.init_screen();
  // The title (with letters typed, which it drops), the briefing's first
  // page, the menu, the battle's announcement; the keys run out in the
  // battle's first command menu.
  host.type("ab\r\r1\r");
  try {
    start_program(g);
  } catch (const ProgramExit&) {
  }
  const char* want[] = {"24,23-24,80 return", "24,23-24,80 return", "24,23-24,80 return",
                        "24,26-24,80 return", "21,26-24,80",        "24,26-24,80 return"};
  ASSERT_EQ(host.questions.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i)
    EXPECT_EQ(shown(host.questions[i]), want[i]) << i;
  // Nothing asked once the waits are over.
  EXPECT_EQ(scr.question().top, 0);
  EXPECT_FALSE(scr.question().return_only);
}

TEST_F(Questions, TheHistoryAsksItsChoiceAsTheMenuDoes) {
  write_file(kResultsFile, "16,97,10,0,100\r\n");
  FakeHost host;
  Screen scr{host};
  Game g{scr};
  scr.init_screen();
  // Into the history, a page on, and out of it; the keys run out in the
  // menu again.
  host.type("\r\r323");
  try {
    start_program(g);
  } catch (const ProgramExit&) {
  }
  const char* want[] = {"24,23-24,80 return", "24,26-24,80 return", "21,26-24,80", "21,26-24,80",
                        "21,26-24,80"};
  ASSERT_EQ(host.questions.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i)
    EXPECT_EQ(shown(host.questions[i]), want[i]) << i;
}

TEST(QuestionsOfTheBattle, TheMenusNameTheirRowsTheDepthTypedIncluded) {
  testing::Battle b;
  setup_command_menu(b.g);
  b.host.press(KeyCode::Right);
  b.host.type("\r");
  read_orders(b.g);
  for (const Question& q : b.host.questions) EXPECT_EQ(shown(q), "20,52-24,80");

  b.host.questions.clear();
  b.host.press(KeyCode::Down);
  b.host.press(KeyCode::Down);
  b.host.type(" 35\r\r");
  read_attack_order(b.g);
  ASSERT_EQ(b.host.questions.size(), 7u);
  for (const Question& q : b.host.questions) EXPECT_EQ(shown(q), "20,52-23,80");
  EXPECT_EQ(b.scr.question().top, 0);
}

TEST(QuestionsOfALine, ALineAsksItsOwnRowFromWhereItsQuestionBegins) {
  FakeHost host;
  Screen scr{host};
  scr.init_screen();
  scr.locate(4, 1);
  host.type("y\r");
  scr.input_text("もう一度　やりますか(Y/N)"_sj);
  ASSERT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(shown(host.questions[0]), "4,1-4,80");
  // A block that ends by a transfer of control gives back the one before.
  {
    const Screen::Asking outer(scr, {20, 52, 24, 80});
    try {
      const Screen::Asking inner(scr, {1, 1, 1, 80, true});
      throw BattleOver{};
    } catch (const BattleOver&) {
    }
    EXPECT_EQ(shown(scr.question()), "20,52-24,80");
  }
  EXPECT_EQ(scr.question().top, 0);
}

}  // namespace
}  // namespace escort
