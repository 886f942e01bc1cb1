// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The battle screen, a few turns of orders and scrolling, and quitting from
// the command menu, as a player meets them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/common/png_writer.h"
#include "scenario.h"

namespace escort::testing {
namespace {

using namespace std::string_literals;

constexpr char kStartBattle[] = "<RET><RET>1<RET>";
constexpr char kQuit[] = "<DOWN><DOWN><DOWN><DOWN><RET>";

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb kBlack{0, 0, 0}, kBlue{0, 0, 255}, kRed{255, 0, 0}, kMagenta{255, 0, 255},
    kWhite{255, 255, 255};

struct Picture {
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  Rgb at(int x, int y) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

Picture picture(const Scenario& s, const std::string& snap) {
  Picture p;
  EXPECT_TRUE(read_png_rgb(s.png_path(snap).string(), p.rgb, p.w, p.h)) << snap;
  EXPECT_EQ(p.w, 640);
  EXPECT_EQ(p.h, 400);
  return p;
}

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BattleScenario, BattleScreenAfterSetUp) {
  Scenario s = run_headless(std::string(kStartBattle) + "<snap:battle>", "12:34:56");
  ASSERT_EQ(s.status, 3) << s.err;
  const std::string b = "battle";
  // The panel as the first turn shows it: the turn is counted only in the
  // destroyer step, after the panel.
  EXPECT_EQ(s.text_at(b, 1, 52, 20), "ターン数      =    0");
  EXPECT_EQ(s.text_at(b, 2, 52, 23), "爆雷残数      =  100 発");
  EXPECT_EQ(s.text_at(b, 3, 52, 23), "ﾍｯｼﾞﾎｯｸﾞ残数  =   10 回");
  EXPECT_EQ(s.text_at(b, 4, 52, 22), "敵潜 1ダメージ=    0 %");
  EXPECT_EQ(s.text_at(b, 5, 52, 22), "敵潜 2ダメージ=    0 %");
  EXPECT_EQ(s.text_at(b, 6, 52, 27), "現在速力      =   15 ノット");
  EXPECT_EQ(s.text_at(b, 7, 52, 23), "現在角度      =    0 度");
  EXPECT_EQ(s.row(b, 20), std::string(51, ' ') + "進路変更  左舵  直進  右舵");
  EXPECT_EQ(s.row(b, 21), std::string(51, ' ') + "速度変更  減速  維持  増速");
  EXPECT_EQ(s.row(b, 22), std::string(51, ' ') + "攻撃      する  しない");
  EXPECT_EQ(s.row(b, 23), std::string(51, ' ') + "防御      する  しない");
  EXPECT_EQ(s.row(b, 24), std::string(51, ' ') + "終了");
  // The defaults in reverse video at column 68, and the cursor row's label.
  for (int r = 20; r <= 23; ++r) {
    EXPECT_EQ(s.attr_at(b, r, 68), 15) << r;
    EXPECT_EQ(s.attr_at(b, r, 62), 7) << r;
  }
  EXPECT_EQ(s.attr_at(b, 20, 52), 15);
  EXPECT_EQ(s.attr_at(b, 21, 52), 7);
  EXPECT_EQ(s.attr_at(b, 1, 52), 7);

  const Picture p = picture(s, b);
  EXPECT_EQ(p.at(200, 30), kMagenta) << "message box";
  EXPECT_EQ(p.at(401, 30), kRed) << "its frame";
  EXPECT_EQ(p.at(100, 100), kBlue) << "the plot";
  EXPECT_EQ(p.at(1, 200), kRed) << "its frame";
  EXPECT_EQ(p.at(392, 220), kRed) << "vertical thumb";
  EXPECT_EQ(p.at(392, 100), kBlue);
  EXPECT_EQ(p.at(190, 382), kRed) << "horizontal thumb";
  EXPECT_EQ(p.at(100, 382), kBlue);
  EXPECT_EQ(p.at(470, 170), kWhite) << "sonar scope";
  EXPECT_EQ(p.at(430, 195), kRed) << "its range ring";
  EXPECT_EQ(p.at(425, 195), kBlack) << "nothing outside the ring";
  EXPECT_EQ(p.at(202, 223), kRed) << "the destroyer's hull";
}

TEST(BattleScenario, TurnsWithStandingOrdersAndScrolling) {
  // Right rudder and slow ahead in the first turn, then nine turns of
  // Return; then a scroll west and one north.
  std::string keys = std::string(kStartBattle) + "<RIGHT><DOWN><LEFT><RET>";
  for (int i = 0; i < 9; ++i) keys += "<RET>";
  keys += "<snap:tenth>4<snap:west>8<snap:north>";
  Scenario s = run_headless(keys, "12:34:56");
  ASSERT_EQ(s.status, 3) << s.err;
  EXPECT_EQ(s.text_at("tenth", 1, 52, 20), "ターン数      =   10");
  EXPECT_EQ(s.text_at("tenth", 6, 52, 27), "現在速力      =    0 ノット");
  EXPECT_EQ(s.text_at("tenth", 7, 52, 23), "現在角度      =  150 度");
  // The orders stay as last shown.
  EXPECT_EQ(s.attr_at("tenth", 20, 74), 15);
  EXPECT_EQ(s.attr_at("tenth", 21, 62), 15);

  const Picture tenth = picture(s, "tenth"), west = picture(s, "west"), north = picture(s, "north");
  EXPECT_EQ(tenth.at(170, 382), kRed);
  EXPECT_EQ(west.at(150, 382), kRed) << "thumb moved west";
  EXPECT_EQ(west.at(210, 382), kBlue);
  EXPECT_EQ(west.at(392, 220), kRed) << "vertical thumb stays";
  EXPECT_EQ(north.at(392, 180), kRed) << "thumb moved north";
  EXPECT_EQ(north.at(392, 240), kBlue);
  // The text does not change with the plot.
  EXPECT_EQ(s.text("west"), s.text("tenth"));
}

TEST(BattleScenario, QuitInTheFirstTurnStoresOneLineAndAsksAgain) {
  const std::string keys =
      std::string(kStartBattle) + kQuit + "<snap:asked><RET><snap:again>N<RET>";
  Scenario s = run_headless(keys, "12:34:56", std::string("5,90,8,100,40\r\n"));
  ASSERT_EQ(s.status, 0) << s.err;
  // No verdict: the question stands alone in the message box.
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(s.text_at("asked", r, 1, 40), std::string(40, ' ')) << r;
  EXPECT_EQ(s.text_at("asked", 4, 1, 27), "もう一度　やりますか(Y/N)? ");
  // An empty answer asks again in the same place.
  EXPECT_EQ(s.text_at("again", 4, 1, 27), "もう一度　やりますか(Y/N)? ");
  // The quit comes in turn 1, which is counted before the orders.
  EXPECT_EQ(s.kiroku(), "5,90,8,100,40\r\n1,100,10,0,0\r\n"s);
  // The goodbye screen.
  EXPECT_EQ(s.text_at("final", 3, 20, 21), "お疲れさまでした(^_^)");
  EXPECT_EQ(s.text_at("final", 5, 20, 26), "また遊んでやってくださいね");
  EXPECT_EQ(s.text_at("final", 7, 20, 15), "       (^.-)-☆");
}

TEST(BattleScenario, PlayAgainKeepsTheSettings) {
  // Show the U-boats, quit, play again, and open the settings screen.
  const std::string keys = "<RET><RET>21y<RET>0<RET>" + std::string(kQuit) +
                           "Y<RET><snap:briefing><RET>2<snap:settings>";
  Scenario s = run_headless(keys, "12:34:56");
  ASSERT_EQ(s.status, 3) << s.err;
  EXPECT_EQ(s.text_at("briefing", 5, 16, 46), "あなたは輸送船団を護衛している駆逐艦の艦長です");
  EXPECT_EQ(s.text_at("settings", 5, 17, 38), "１：敵潜の位置表示（現在：表示する  ）");
  EXPECT_EQ(s.kiroku(), "1,100,10,0,0\r\n"s);
}

TEST(BattleScenario, SameSecondsGiveTheSameBattle) {
  // With the U-boats shown on the plot.
  std::string keys = "<RET><RET>21y<RET>0<RET>";
  for (int i = 0; i < 12; ++i) keys += "<RET>";
  keys += "<snap:later>2<snap:south>";
  // Different hours and minutes, the same seconds.
  Scenario a = run_headless(keys, "08:15:42");
  Scenario b = run_headless(keys, "23:59:42");
  ASSERT_EQ(a.status, 3);
  ASSERT_EQ(b.status, 3);
  for (const char* snap : {"later", "south"}) {
    EXPECT_EQ(a.text(snap), b.text(snap)) << snap;
    EXPECT_EQ(a.attr(snap), b.attr(snap)) << snap;
    EXPECT_EQ(file_bytes(a.png_path(snap)), file_bytes(b.png_path(snap))) << snap;
  }
  Scenario c = run_headless(keys, "08:15:43");
  EXPECT_NE(file_bytes(a.png_path("later")) + file_bytes(a.png_path("south")),
            file_bytes(c.png_path("later")) + file_bytes(c.png_path("south")));
}

}  // namespace
}  // namespace escort::testing
