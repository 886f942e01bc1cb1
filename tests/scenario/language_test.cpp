// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The English screens as a player meets them through escort-headless
// --lang en, and the runner staying Japanese unless told.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "scenario.h"

namespace escort::testing {
namespace {

const std::vector<std::string> kEnglish = {"--lang", "en"};

TEST(EnglishScenario, BriefingAndMenuAreEnglishInTheirPlaces) {
  Scenario s = run_headless_with(kEnglish, "<RET><snap:page1><RET><snap:page2>2<snap:settings>");
  ASSERT_EQ(s.status, 3) << s.err;
  EXPECT_EQ(s.text_at("page1", 5, 16, 42), "You command a destroyer escorting a convoy");
  EXPECT_EQ(s.row("page2", 1), "          Destroyer data");
  EXPECT_EQ(s.text_at("page2", 21, 26, 13), "1: Start game");
  EXPECT_EQ(s.text_at("page2", 24, 26, 15), "Choose a number");
  EXPECT_EQ(s.text_at("settings", 5, 17, 34), "1: Sub positions   default: Hidden");
}

// Same keys, same clock: the same course, results and colours; other words.
TEST(EnglishScenario, ABattleEndsAsInJapanese) {
  const std::string keys =
      "<RET><RET>1<RET>\n<RET><RET><RET><DOWN><DOWN><LEFT><RET>"  // three turns, then attack
      "<DOWN><SP><RIGHT><SP><DOWN><SP>30<RET><RET>\n"             // two charges at 30 m
      "<RET><RET><RET><RET><RET><snap:turns>"
      "<DOWN><DOWN><DOWN><DOWN><RET><snap:question>N<RET>";
  Scenario ja = run_headless(keys, "07:30:27", std::string("5,90,8,100,40\r\n"));
  Scenario en = run_headless_with(kEnglish, keys, "07:30:27", std::string("5,90,8,100,40\r\n"));
  ASSERT_EQ(ja.status, 0) << ja.err;
  EXPECT_EQ(en.status, 0) << en.err;
  EXPECT_EQ(en.out, ja.out);  // keys, beeps, pause counts
  EXPECT_EQ(en.kiroku(), ja.kiroku());
  for (const char* snap : {"turns", "question", "final"})
    EXPECT_EQ(en.attr(snap), ja.attr(snap)) << snap;
  EXPECT_NE(en.text("turns"), ja.text("turns"));
  EXPECT_EQ(en.text_at("question", 4, 1, 27), "Play another battle (Y/N)? ");
  EXPECT_EQ(en.text_at("turns", 1, 52, 20), "Turn          =    9");
}

// The runner is Japanese unless told, whatever the locale says.
TEST(EnglishScenario, TheRunnerIgnoresTheLocale) {
  const char* saved = getenv("LANGUAGE");
  const std::string old = saved ? saved : "";
  setenv("LANGUAGE", "en", 1);
  Scenario plain = run_headless("<RET><snap:page1>");
  Scenario ja = run_headless_with({"--lang", "ja"}, "<RET><snap:page1>");
  if (saved)
    setenv("LANGUAGE", old.c_str(), 1);
  else
    unsetenv("LANGUAGE");
  EXPECT_EQ(plain.text_at("page1", 5, 16, 8), "あなたは");
  EXPECT_EQ(ja.text_at("page1", 5, 16, 8), "あなたは");
}

}  // namespace
}  // namespace escort::testing
