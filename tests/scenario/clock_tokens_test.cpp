// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Clock settings inside key scripts, and the snapshots of --snap-pauses, as
// a recorded battle and a translator meet them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "scenario.h"

namespace escort::testing {
namespace {

// Beginner mode, so the U-boats the clock's seconds place show on the plot;
// up to the Return that ends the battle's announcement, after which the
// battle is set up and reads the clock.
constexpr char kToAnnouncement[] = "<RET><RET>21y<RET>0\n";

std::string png_bytes(const Scenario& s, const std::string& name) {
  std::ifstream in(s.png_path(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The battle's first picture with the clock given by --clock.
std::string battle_at(const std::string& clock) {
  Scenario s = run_headless(std::string(kToAnnouncement) + "<RET><snap:battle>", clock);
  EXPECT_EQ(s.status, 3) << s.err;
  return png_bytes(s, "battle");
}

TEST(ClockTokens, TheBattleIsSeededByTheClockTokenTakenLast) {
  const std::string a = kToAnnouncement;
  const struct {
    std::string keys;
    const char* seeded_by;
  } cases[] = {
      {"<clock:00:00:17>" + a + "<RET><snap:battle>", "00:00:17"},
      // Right after the key that starts the set-up, as a recording has it.
      {a + "<RET><clock:10:20:17><snap:battle>", "00:00:17"},
      // Several before one key: the last.
      {a + "<RET><clock:00:00:05><clock:00:00:17><snap:battle>x", "00:00:17"},
      {"<clock:00:00:05>" + a + "<RET><clock:00:00:17><snap:battle>", "00:00:17"},
      // After the last key of the script.
      {a + "<RET><snap:battle><clock:00:00:17>", "00:00:17"},
      // One key too late: the clock as --clock sets it.
      {a + "<RET><snap:battle><RET><clock:00:00:17>", "00:00:42"},
      // Read once only: a later token changes nothing.
      {"<clock:00:00:17>" + a + "<RET><snap:battle><RET><clock:00:00:05>", "00:00:17"},
  };
  const std::string seventeen = battle_at("00:00:17"), forty_two = battle_at("00:00:42");
  ASSERT_NE(seventeen, forty_two);
  for (const auto& c : cases) {
    Scenario s = run_headless(c.keys, "00:00:42");
    EXPECT_EQ(s.status, 3) << c.keys << s.err;
    const std::string& want = std::string(c.seeded_by) == "00:00:17" ? seventeen : forty_two;
    EXPECT_TRUE(png_bytes(s, "battle") == want) << c.keys << " is not seeded by " << c.seeded_by;
  }
}

TEST(SnapPauses, EachPauseShowsWhatItWaitsOn) {
  // Seconds 06: the first U-boat fires in turn 1.
  const std::string keys = "<RET><RET>1<RET><snap:turn1><RET>";
  Scenario plain = run_headless(keys, "00:00:06");
  RunOptions options;
  options.files.push_back({"keys.txt", keys});
  Scenario s = run_program(
      ESCORT_HEADLESS,
      {"--keys", "keys.txt", "--clock", "00:00:06", "--snap-dir", "snaps", "--snap-pauses"},
      options);
  ASSERT_EQ(s.status, 3) << s.err;
  EXPECT_FALSE(plain.has_snapshot("pause-1"));
  // The same run: only the snapshots differ.
  EXPECT_EQ(s.out, plain.out);
  EXPECT_EQ(png_bytes(s, "final"), png_bytes(plain, "final"));

  // The launch and the warning, each shown for a pause and wiped before the
  // game next asks for a key.
  EXPECT_EQ(s.text_at("pause-1", 1, 1, 40), "★★★　Ｕボ－ト魚雷発射  ！！！　★★★");
  EXPECT_EQ(s.text_at("pause-1", 3, 1, 32), std::string(32, ' '));
  EXPECT_EQ(s.text_at("pause-2", 3, 1, 32), "★★★　魚雷接近　！！！  ★★★");
  EXPECT_EQ(s.text_at("turn1", 1, 1, 40), std::string(40, ' '));
  // Then one warning a turn: turn 1's, and turn 2's.
  EXPECT_EQ(s.text_at("pause-3", 1, 1, 32), "★★★　魚雷接近　！！！  ★★★");
  EXPECT_TRUE(s.has_snapshot("pause-4"));
  EXPECT_FALSE(s.has_snapshot("pause-5"));
}

}  // namespace
}  // namespace escort::testing
