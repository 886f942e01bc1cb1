// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Torpedo salvos as a player meets them. With the clock's seconds at 06 the
// first U-boat fires a fan of three at the destroyer steaming north at 15
// knots in turn 1; the fan misses in turn 17, and a single torpedo fired in
// turn 18 steers onto the destroyer in turn 26.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/common/png_writer.h"
#include "scenario.h"

namespace escort::testing {
namespace {

using namespace std::string_literals;

constexpr char kStartBattle[] = "<RET><RET>1<RET>\n";
constexpr std::array<std::uint8_t, 3> kGreen{0, 255, 0}, kRed{255, 0, 0};

// Confirms the standing orders (straight on, speed kept) for n turns.
std::string turns(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "<RET>";
  return keys + "\n";
}

// Pixels of one colour inside the tactical plot's viewport.
int plot_pixels(const Scenario& s, const std::string& snap, std::array<std::uint8_t, 3> rgb) {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  EXPECT_TRUE(read_png_rgb(s.png_path(snap).string(), px, w, h)) << snap;
  int n = 0;
  for (int y = 70; y <= 370 && y < h; ++y)
    for (int x = 2; x <= 380 && x < w; ++x) {
      const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 3];
      n += p[0] == rgb[0] && p[1] == rgb[1] && p[2] == rgb[2];
    }
  return n;
}

TEST(TorpedoScenario, FanRunsThenMissesAndItsTracksAreErased) {
  const std::string keys = std::string(kStartBattle) + turns(9) + "<snap:running>\n" + turns(6) +
                           "<snap:last_step>\n" + turns(1) + "<snap:missed>\n" +
                           "<DOWN><DOWN><DOWN><DOWN><RET>\n<snap:question>\nN<RET>\n";
  Scenario s = run_headless(keys, "00:00:06");
  ASSERT_EQ(s.status, 0) << s.out << s.err;

  // Turns 10 and 16: the three green tracks stand on the plot beside the
  // destroyer's own outline, track and wake. Turn 17: the last torpedo has
  // receded for the tenth time, the miss has wiped the tracks out.
  const int running = plot_pixels(s, "running", kGreen);
  const int last_step = plot_pixels(s, "last_step", kGreen);
  const int missed = plot_pixels(s, "missed", kGreen);
  EXPECT_GT(running, missed + 200);
  EXPECT_GT(last_step, running);
  EXPECT_LT(missed, 100);  // the destroyer alone
  // The miss message is wiped as well.
  EXPECT_EQ(s.text_at("missed", 1, 1, 42), std::string(42, ' '));

  // Quitting with no U-boat sunk and the destroyer afloat shows no verdict.
  EXPECT_EQ(s.text_at("question", 1, 1, 40), std::string(40, ' '));
  EXPECT_EQ(s.text_at("question", 4, 1, 26), "もう一度　やりますか(Y/N)?");
  EXPECT_EQ(s.kiroku(), "17,100,10,0,0\r\n"s);
  // Three for the battle, three for the launch, one for the miss.
  EXPECT_EQ(s.beeps, 7);
}

TEST(TorpedoScenario, SingleTorpedoSinksTheDestroyer) {
  // Only the seconds seed the battle: 12:34:06 plays as 00:00:06 does.
  const std::string keys = std::string(kStartBattle) + turns(24) + "<snap:closing>\n" + turns(1) +
                           "<snap:sunk>\nN<RET>\n";
  Scenario s = run_headless(keys, "12:34:06");
  ASSERT_EQ(s.status, 0) << s.out << s.err;

  EXPECT_EQ(s.row("sunk", 1), "なにをしているのですか！ 艦長！");
  EXPECT_EQ(s.row("sunk", 2), "しっかり魚雷をよけてくださいよ(-_-;)");
  EXPECT_EQ(s.row("sunk", 3), "");
  EXPECT_EQ(s.text_at("sunk", 4, 1, 26), "もう一度　やりますか(Y/N)?");
  EXPECT_EQ(s.attr_at("sunk", 1, 1), 0);
  // The hit cleared the text layer: no status panel, sonar lines or menu.
  for (int r = 5; r <= 25; ++r) EXPECT_EQ(s.row("sunk", r), "") << r;
  EXPECT_NE(s.row("closing", 1), "");

  // The explosion's red rings around the destroyer, clipped at the plot's edge.
  EXPECT_GT(plot_pixels(s, "sunk", kRed), plot_pixels(s, "closing", kRed) + 500);

  EXPECT_EQ(s.kiroku(), "25,100,10,0,0\r\n"s);
  // Three for the battle, three per launch, one for the miss, three for the hit.
  EXPECT_EQ(s.beeps, 13);
}

}  // namespace
}  // namespace escort::testing
