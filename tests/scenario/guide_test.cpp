// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// What the player's guide (docs/playing.md) teaches, played through
// escort-headless: its first battle wins as it says, and each trap it warns
// of is there. When one of these fails the game and the guide disagree, and
// the guide, the manual page and the page's "?" must be told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario.h"

namespace escort::testing {
namespace {

const std::string kToTheBattle = "<RET><RET>1<RET>";
const std::string kToTheBattleAsABeginner = "<RET><RET>25Y<RET>0<RET>";
// From Course: Fire set to Yes, then Return.
const std::string kFire = "<DOWN><DOWN><LEFT><RET>";
// In the weapon menu: the depth asked for and an empty line given.
const std::string kEmptyDepth = "<DOWN><DOWN><SP><RET>";

std::string returns(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "<RET>";
  return keys;
}

// The columns a text takes on the screen: one for ASCII and half-width
// katakana, two for every other character.
int columns(const std::string& text) {
  int n = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    const bool half_kana = length == 3 && text.compare(i, 2, "\xEF\xBD") == 0 &&
                           static_cast<unsigned char>(text[i + 2]) >= 0xA1;
    n += length == 1 || half_kana ? 1 : 2;
    i += length;
  }
  return n;
}

struct Shown {
  const char* snapshot;
  int row, col;
  std::string text;
};

TEST(GuideScenario, WhatTheGuideSaysIsWhatTheScreensShow) {
  const struct {
    const char* fact;
    std::string keys;
    std::vector<Shown> shown;
  } cases[] = {
      {"the title and one page of the briefing wait for Return, then the menu",
       "<RET><RET><snap:menu>",
       {{"menu", 21, 26, "１：ゲームスタート"}, {"menu", 24, 26, "番号を選択してください"}}},
      {"an empty depth is 0 m, not the 50 m shown before",
       kToTheBattle + kFire + "<snap:before>" + kEmptyDepth + "<snap:after>",
       {{"before", 22, 62, "  50"}, {"after", 22, 62, "   0"}}},
      {"a depth-charge attack with nothing marked deafens the sonar for 20 turns",
       kToTheBattle + kFire + kEmptyDepth + "<RET><snap:deaf1>" + returns(19) + "<snap:deaf20>" +
           "<RET><snap:hears>",
       {{"deaf1", 18, 55, "敵潜 1：探知不能"},
        {"deaf1", 19, 55, "敵潜 2：探知不能"},
        {"deaf1", 22, 52, "    "},
        {"deaf20", 18, 55, "敵潜 1：探知不能"},
        {"deaf20", 22, 52, "    "},
        {"hears", 18, 55, "敵潜 1との距離"},
        {"hears", 22, 52, "攻撃"}}},
      {"the weapon menu shows the heading from before the move",
       kToTheBattle + "<LEFT>" + kFire + "<snap:menu><RET><snap:next>",
       {{"menu", 7, 52, "現在角度      =    0 度"}, {"next", 7, 52, "現在角度      =  -15 度"}}},
      {"with Fire and Lure gone, Down, Down, Left, Return quits with no verdict",
       kToTheBattle + "<DOWN><DOWN><DOWN><LEFT><RET>" + kFire + "<RET><snap:gone>" +
           "<DOWN><DOWN><LEFT><RET><snap:quit>",
       {{"gone", 22, 52, "    "},
        {"gone", 23, 52, "    "},
        {"quit", 1, 1, std::string(36, ' ')},
        {"quit", 4, 1, "もう一度　やりますか(Y/N)?"}}},
      // At second 06 the guide's way sinks U-boat 1: turn to port toward
      // both, straight on once U-boat 1 is ahead to starboard; when it is
      // 54 m off, Fire, Stbd marked, the depth in the table (43 m).
      {"the guide's first battle sinks a U-boat with one charge",
       kToTheBattleAsABeginner + "<LEFT>" + returns(6) + "<RIGHT>" + returns(10) + kFire +
           "<snap:aim><DOWN><RIGHT><RIGHT><SP><DOWN><SP>43<RET><RET>" + returns(3) + "<snap:sunk>",
       {{"aim", 7, 13, "  43"},
        {"aim", 18, 55, "敵潜 1との距離   58 m"},
        {"sunk", 18, 55, "敵潜 1：撃沈"},
        {"sunk", 4, 52, "敵潜 1ダメージ=  撃沈"}}},
  };
  for (const auto& c : cases) {
    Scenario s = run_headless(c.keys, "12:00:06");
    for (const Shown& shown : c.shown)
      EXPECT_EQ(s.text_at(shown.snapshot, shown.row, shown.col, columns(shown.text)), shown.text)
          << c.fact << ": " << shown.snapshot << " row " << shown.row << " column " << shown.col;
  }
}

}  // namespace
}  // namespace escort::testing
