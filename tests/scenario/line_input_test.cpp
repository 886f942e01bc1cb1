// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Typed lines as a hostile player types them, through escort-headless: a line
// far too long, wrong answers again and again, a question asked a second
// time. The screen around the question must come out as it would have.
#include <gtest/gtest.h>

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

const std::string kPrompt = "PUSH RETURN KEY?";

// The colour of one pixel of a snapshot's picture as 0xRRGGBB (-1: none).
long pixel(const Scenario& s, const std::string& snap, int x, int y) {
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  if (!read_png_rgb(s.png_path(snap).string(), rgb, w, h)) return -1;
  const std::uint8_t* p = &rgb[(y * w + x) * 3];
  return (long{p[0]} << 16) | (long{p[1]} << 8) | p[2];
}

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LineInput, LongLineAtTheTitleStaysOnItsRow) {
  Scenario s = run_headless(std::string(300, '7') + "<snap:long><RET><snap:page1>");
  ASSERT_EQ(s.status, 3) << s.err;
  // "PUSH RETURN KEY? " takes columns 23 to 39; the line stops in column 79.
  EXPECT_EQ(s.row("long", 24), std::string(22, ' ') + kPrompt + " " + std::string(40, '7'));
  EXPECT_EQ(s.row("long", 23), "");
  EXPECT_EQ(s.row("long", 25), "");
  EXPECT_EQ(s.beeps, 260);
  Scenario plain = run_headless("<RET><snap:page1>");
  EXPECT_EQ(s.text("page1"), plain.text("page1"));
}

// "PUSH RETURN KEY?" stands on row 24: even its first refusal would scroll,
// so the refusal goes on row 25 and the prompt is asked again in its place.
TEST(LineInput, CommaAtTheTitleIsRefusedWithoutScrolling) {
  Scenario s = run_headless("1,2<RET>3,4<RET><snap:again>5<snap:typed><RET><snap:page1>");
  ASSERT_EQ(s.status, 3) << s.err;
  for (const char* snap : {"again", "typed"}) {
    SCOPED_TRACE(snap);
    for (int r = 1; r <= 23; ++r) EXPECT_EQ(s.row(snap, r), "") << "row " << r;
    EXPECT_EQ(s.row(snap, 25), "再入力してください");
  }
  EXPECT_EQ(s.row("again", 24), std::string(22, ' ') + kPrompt);
  EXPECT_EQ(s.row("typed", 24), std::string(22, ' ') + kPrompt + " 5");
  EXPECT_EQ(s.row("page1", 24), std::string(25, ' ') + kPrompt);
}

// The charge depth, typed in its four-column field on row 22: 120 digits
// stop in column 79, the depth (far over 100) is asked for again in a field
// wiped clean, and the next turn looks as if 79 had been typed at once.
TEST(LineInput, LongDepthLeavesTheBattleScreenWhole) {
  const std::string to_depth =
      "<RET><RET>25Y<RET>0<RET>\n"
      "<RIGHT><RET><RET><RET><RET>\n"
      "<LEFT><RET><RET>\n"
      "<LEFT><RET>\n"
      "<RIGHT><RET><RET>\n"
      "<LEFT><DOWN><DOWN><LEFT><RET>\n"
      "<DOWN><SP><RIGHT><SP><RIGHT><SP><DOWN><SP>";
  const std::string clock = "00:00:27";
  Scenario plain = run_headless(to_depth + "79<RET><RET><snap:next>", clock);
  Scenario s = run_headless(
      to_depth + std::string(120, '1') + "<snap:long><RET><snap:again>" + "79<RET><RET><snap:next>",
      clock);
  ASSERT_EQ(plain.status, 3) << plain.err;
  ASSERT_EQ(s.status, 3) << s.err;
  EXPECT_EQ(s.text_at("long", 22, 52, 28), "爆発深度  " + std::string(18, '1'));
  EXPECT_EQ(s.row("long", 23), "");
  EXPECT_EQ(s.text_at("again", 22, 52, 28), "爆発深度" + std::string(20, ' '));
  EXPECT_EQ(s.attr_at("again", 22, 65), 15);
  EXPECT_EQ(s.attr_at("again", 22, 66), plain.attr_at("next", 22, 66));
  EXPECT_EQ(s.text("next"), plain.text("next"));
  EXPECT_EQ(s.attr("next"), plain.attr("next"));
  EXPECT_EQ(file_bytes(s.png_path("next")), file_bytes(plain.png_path("next")));
  // Asked again, the caret waits in the white field: a black bar over the
  // cell's two bottom pixel rows (x 488-495, y 350-351 of cell 22, 62).
  for (int x = 488; x < 496; ++x) {
    EXPECT_EQ(pixel(s, "again", x, 349), 0xFFFFFF) << x;
    EXPECT_EQ(pixel(s, "again", x, 350), 0x000000) << x;
    EXPECT_EQ(pixel(s, "again", x, 351), 0x000000) << x;
  }
  EXPECT_EQ(s.beeps, plain.beeps + 102);
}

// Answered "maybe", the play-again question is asked again in its place: the
// new answer is typed on a clean line, never over the old one ("yaybe").
TEST(LineInput, PlayAgainAskedAgainShowsNoOldAnswer) {
  Scenario s = run_headless(
      "<RET><RET>1<RET><DOWN><DOWN><DOWN><DOWN><RET>maybe<RET><snap:again>y<snap:typed><RET>");
  ASSERT_EQ(s.status, 3) << s.err;
  EXPECT_EQ(s.text_at("again", 4, 1, 30), "もう一度　やりますか(Y/N)?    ");
  EXPECT_EQ(s.text_at("typed", 4, 1, 30), "もう一度　やりますか(Y/N)? y  ");
  EXPECT_EQ(s.kiroku(), "1,100,10,0,0\r\n"s);
}

}  // namespace
}  // namespace escort::testing
