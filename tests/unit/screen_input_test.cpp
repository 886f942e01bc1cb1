// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "fake_host.h"
#include "fatal_number.h"
#include "screen/screen.h"
#include "screen/text_codec.h"

namespace escort {
namespace {

using testing::FakeHost;
using testing::fatal_number;
using testing::text_at;

class ScreenInput : public ::testing::Test {
 protected:
  void SetUp() override { s.init_screen(); }
  FakeHost host;
  Screen s{host};
};

TEST_F(ScreenInput, InkeyGivesTheGamesKeyCodes) {
  struct Case {
    KeyCode code;
    char ch;
    Bytes out;
  } cases[] = {
      {KeyCode::Char, '5', "5"},
      {KeyCode::Char, 'y', "y"},
      {KeyCode::Char, ' ', " "},
      {KeyCode::Return, 0, "\r"},
      {KeyCode::Backspace, 0, "\b"},
      {KeyCode::Up, 0, Bytes{'\0', 72}},
      {KeyCode::Down, 0, Bytes{'\0', 80}},
      {KeyCode::Left, 0, Bytes{'\0', 75}},
      {KeyCode::Right, 0, Bytes{'\0', 77}},
  };
  for (const auto& c : cases) {
    if (c.code == KeyCode::Char)
      host.type(std::string(1, c.ch));
    else
      host.press(c.code);
    Bytes got = s.inkey();
    EXPECT_EQ(got, c.out);
    EXPECT_EQ(got.size(), c.out.size());
  }
  int presents = host.presents;
  EXPECT_EQ(s.inkey(), "");
  EXPECT_EQ(host.presents, presents + 1);  // every poll shows the frame
}

TEST_F(ScreenInput, InkeyReturnsKeysInTheOrderTyped) {
  host.type("12");
  host.press(KeyCode::Up);
  EXPECT_EQ(s.inkey(), "1");
  EXPECT_EQ(s.inkey(), "2");
  EXPECT_EQ(s.inkey(), Bytes({'\0', 'H'}));
  EXPECT_EQ(s.inkey(), "");
}

TEST_F(ScreenInput, InputTextShowsPromptEchoAndTrimsTheLine) {
  struct Case {
    const char* typed;
    const char* result;
  } cases[] = {
      {"y\r", "y"},         {"  Y es  \r", "Y es"}, {"\"a,b\"\r", "a,b"}, {"  \"  x \"\r", "  x "},
      {"\"open\r", "open"}, {"ab\bc\r", "ac"},      {"\b\bq\r", "q"},     {"\r", ""},
      {"\"b,\"\r", "b,"},
  };
  for (const auto& c : cases) {
    s.clear_text();
    s.locate(4, 10);
    host.type(c.typed);
    EXPECT_EQ(utf8_of(s.input_text("P"_sj)), c.result) << c.typed;
    EXPECT_EQ(s.cursor_row(), 5);
    EXPECT_EQ(s.cursor_col(), 1);
  }
  s.clear_text();
  s.locate(4, 10);
  host.type("ab\bc\r");
  s.input_text("名"_sj);
  EXPECT_EQ(text_at(s, 4, 10), "名? ac");
}

TEST_F(ScreenInput, RefusedLinesAskAgainOneRowLower) {
  struct Case {
    const char* name;
    NumberKind kind;  // Single or Int32; text input when name starts with "text"
    bool text;
    const char* bad;
  } cases[] = {
      {"text with a comma", NumberKind::Single, true, "a,b"},
      {"text with a comma after the quotes", NumberKind::Single, true, "\"a\",b"},
      {"digits then letters", NumberKind::Single, false, "12abc"},
      {"two numbers", NumberKind::Single, false, "1,2"},
      {"two numbers with a blank", NumberKind::Single, false, "1 2"},
      {"letters", NumberKind::Single, false, "abc"},
      {"a lone sign", NumberKind::Single, false, "-"},
      {"an exponent without digits", NumberKind::Single, false, "1e"},
      {"a quoted number", NumberKind::Single, false, "\"5\""},
      {"beyond single precision", NumberKind::Single, false, "1e39"},
      {"beyond the 32-bit range", NumberKind::Int32, false, "2147483648"},
      {"below the 32-bit range", NumberKind::Int32, false, "-2147483649"},
  };
  for (const auto& c : cases) {
    s.clear_text();
    s.locate(21, 17);
    host.type(std::string(c.bad) + "\r7\r");
    if (c.text) {
      EXPECT_EQ(s.input_text("Q"_sj), "7") << c.name;
    } else {
      EXPECT_EQ(s.input_number("Q"_sj, c.kind), 7.0) << c.name;
    }
    EXPECT_EQ(text_at(s, 21, 17), std::string("Q? ") + c.bad) << c.name;
    EXPECT_EQ(text_at(s, 22), "再入力してください") << c.name;
    EXPECT_EQ(text_at(s, 23), "Q? 7") << c.name;
    EXPECT_EQ(s.cursor_row(), 24) << c.name;
  }
}

TEST_F(ScreenInput, InputNumberAcceptsOneNumber) {
  struct Case {
    const char* typed;
    NumberKind kind;
    double value;
  } cases[] = {
      {"12", NumberKind::Single, 12},
      {" -1.5e2 ", NumberKind::Single, -150},
      {"+.5", NumberKind::Single, 0.5},
      {"7.", NumberKind::Single, 7},
      {"1d3", NumberKind::Single, 1000},
      {"2E-1", NumberKind::Single, static_cast<double>(0.2f)},
      {"25.5", NumberKind::Single, 25.5},
      {"", NumberKind::Single, 0},
      {"   ", NumberKind::Int32, 0},
      {"2.5", NumberKind::Int32, 2},
      {"3.5", NumberKind::Int32, 4},
      {"-2.5", NumberKind::Int32, -2},
      {"2147483647", NumberKind::Int32, 2147483647.0},
      {"-2147483648", NumberKind::Int32, -2147483648.0},
      {"1e-50", NumberKind::Single, 0},
  };
  for (const auto& c : cases) {
    s.clear_text();
    host.type(std::string(c.typed) + "\r");
    EXPECT_EQ(s.input_number("N"_sj, c.kind), c.value) << c.typed;
    EXPECT_EQ(s.cursor_row(), 2) << c.typed;  // nothing was refused
  }
}

TEST_F(ScreenInput, InputNumberWithoutQuestionMarkEchoesAtTheCursor) {
  s.set_text_color(15);
  s.locate(22, 62);
  host.type("80\r");
  EXPECT_EQ(s.input_number("", NumberKind::Single, false), 80.0);
  EXPECT_EQ(text_at(s, 22, 62), "80");
  EXPECT_EQ(s.cell(22, 62).attr, 15);
  EXPECT_EQ(s.cursor_row(), 23);
}

// However long the line typed, it stays on its row: the last character goes
// in column 79, and every key beyond only beeps.
TEST_F(ScreenInput, TypedLineStopsBeforeColumn80) {
  struct Case {
    const char* what;
    int row, col;
    bool question_mark;
    std::size_t room;  // characters the line takes
  } cases[] = {
      {"a prompt in column 1", 1, 1, true, 77},
      {"the charge depth field", 22, 62, false, 18},
      {"a question on the last row", 25, 23, true, 55},
      {"a prompt that ends in column 80", 10, 78, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.clear_text();
    s.locate(c.row, c.col);
    host.bells = 0;
    host.type(std::string(120, '1') + "\b" + "2" + std::string(80, '3') + "\r");
    std::string want(c.room, '1');
    if (c.room > 0) want.back() = '2';
    if (c.question_mark) {
      EXPECT_EQ(s.input_text(""), want);
      EXPECT_EQ(text_at(s, c.row, c.col), c.room > 0 ? "? " + want : "?");
    } else {
      s.input_number("", NumberKind::Single, false);
      EXPECT_EQ(text_at(s, c.row, c.col), want);
    }
    EXPECT_EQ(host.bells, static_cast<int>(200 - c.room + (c.room > 0 ? 0 : 1)));
    for (int r = 1; r <= kTextRows; ++r) {
      if (r == c.row) continue;
      EXPECT_EQ(text_at(s, r), "") << "row " << r;
    }
    EXPECT_EQ(s.cell(c.row, 80).byte, ' ');
  }
  s.clear_text();
  host.press(KeyCode::Up);
  host.press(KeyCode::Left);
  host.type("x\r");
  EXPECT_EQ(s.input_text(""), "x");  // cursor keys are not part of a line
}

// Backspace puts back what the typed character covered, a double-byte
// character split by the line included.
TEST_F(ScreenInput, BackspacePutsBackWhatWasUnderTheLine) {
  s.locate(3, 11);
  s.print_line("XYZW艦"_sj);  // X in column 11, 艦 in 15 and 16
  s.locate(3, 1);
  host.type("1234567890123\b\b\b\b\b\r");  // "? " fills 1-2, the digits 3-15
  EXPECT_EQ(s.input_text(""), "12345678");
  EXPECT_EQ(text_at(s, 3), "? 12345678XYZW艦");
  EXPECT_EQ(s.cell(3, 15).kind, CellKind::Lead);
  EXPECT_EQ(s.cell(3, 16).kind, CellKind::Trail);

  // One half back while the line still covers the other: that half shows
  // as a blank, and nothing else on the screen changes.
  s.clear_text();
  s.locate(2, 78);
  s.print_line("Z");
  s.locate(3, 3);
  s.print_line("艦"_sj);
  s.locate(3, 1);
  host.type("12\b\r");
  EXPECT_EQ(s.input_text(""), "1");
  EXPECT_EQ(s.cell(3, 4).kind, CellKind::Orphan);
  EXPECT_EQ(text_at(s, 3), "? 1");
  EXPECT_EQ(text_at(s, 2), std::string(77, ' ') + "Z");

  // A line asked with no prompt at column 1 splits a character there too.
  s.clear_text();
  s.locate(5, 1);
  s.print_line("艦"_sj);
  s.locate(5, 1);
  host.type("5\b\r");
  EXPECT_EQ(s.input_number("", NumberKind::Single, false), 0.0);
  EXPECT_EQ(text_at(s, 5), "艦");
}

// A question asked again where it was asked before shows none of the old
// answer: "maybe" and then "y" must not read "yaybe".
TEST_F(ScreenInput, QuestionAskedAgainInItsPlaceShowsNoOldAnswer) {
  s.locate(4, 1);
  host.type("maybe\r");
  EXPECT_EQ(s.input_text("Q"_sj), "maybe");
  s.locate(4, 1);
  host.type("y\r");
  EXPECT_EQ(s.input_text("Q"_sj), "y");
  EXPECT_EQ(text_at(s, 4), "Q? y");

  // Refused there, answered where it was asked again, then asked in its
  // first place once more.
  s.clear_text();
  s.locate(4, 1);
  host.type("a,b\rmaybe\r");
  EXPECT_EQ(s.input_text("Q"_sj), "maybe");
  s.locate(4, 1);
  host.type("n\r");
  EXPECT_EQ(s.input_text("Q"_sj), "n");
  EXPECT_EQ(text_at(s, 4), "Q? n");

  // What the game printed over the old answer is the game's, and stays.
  s.clear_text();
  s.locate(4, 1);
  host.type("maybe\r");
  EXPECT_EQ(s.input_text("Q"_sj), "maybe");
  s.locate(4, 4);
  s.print_line("NO");
  s.locate(4, 1);
  host.type("y\r");
  EXPECT_EQ(s.input_text("Q"_sj), "y");
  EXPECT_EQ(text_at(s, 4), "Q? yO");

  // The depth field: four blanks in reverse video wipe only four columns;
  // the fifth goes back to what it was before the first answer.
  s.clear_text();
  s.set_text_color(15);
  s.locate(22, 62);
  s.print_line("    ");
  s.locate(22, 62);
  host.type("-1000\r");
  EXPECT_EQ(s.input_number("", NumberKind::Single, false), -1000.0);
  s.locate(22, 62);
  s.print_line("    ");
  s.locate(22, 62);
  host.type("5\r");
  EXPECT_EQ(s.input_number("", NumberKind::Single, false), 5.0);
  EXPECT_EQ(text_at(s, 22, 62), "5");
  EXPECT_EQ(s.cell(22, 65).attr, 15);
  EXPECT_EQ(s.cell(22, 66).attr, 7);
}

// However many wrong answers are typed, the text never scrolls: the first
// refusal goes where it always went, every later one asks again in that
// place with the old line wiped. Where even the first would scroll, the
// refusal goes on row 25 and the question is asked again in its place.
TEST_F(ScreenInput, RefusalsNeverScroll) {
  struct Case {
    const char* what;
    int row, col;
    std::vector<std::pair<int, std::string>> rows;  // rows 2-25 not listed are blank
    int cursor_row;
  } cases[] = {
      {"on row 21", 21, 17, {{21, "Q? 1,11,1"}, {22, "再入力してください"}, {23, "Q? 7"}}, 24},
      {"on row 23", 23, 17, {{23, "Q? 1,11,1"}, {24, "再入力してください"}, {25, "Q? 7"}}, 25},
      {"on row 24", 24, 23, {{24, "Q? 7"}, {25, "再入力してください"}}, 25},
      {"on row 25", 25, 23, {{25, "Q? 7"}}, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.clear_text();
    s.locate(1, 1);
    s.print_line("top");
    s.locate(c.row, c.col);
    host.type("1,11,1\r2,2\r3,333333,3\r7\r");
    EXPECT_EQ(s.input_text("Q"_sj), "7");
    EXPECT_EQ(text_at(s, 1), "top");
    for (int r = 2; r <= kTextRows; ++r) {
      std::string want;
      for (const auto& [row, text] : c.rows)
        if (row == r) want = std::string(r == c.row ? c.col - 1 : 0, ' ') + text;
      EXPECT_EQ(text_at(s, r), want) << "row " << r;
    }
    EXPECT_EQ(s.cursor_row(), c.cursor_row);
    EXPECT_EQ(s.cursor_col(), 1);
  }
}

// While line input waits, the screen shows where the next character goes;
// a key poll shows no caret. The caret is no part of the text cells.
TEST_F(ScreenInput, CaretStandsWhereTheNextCharacterGoes) {
  s.locate(22, 62);
  host.type("12\b\r");
  s.input_number("", NumberKind::Single, false);
  using P = std::pair<int, int>;
  EXPECT_EQ(host.carets, (std::vector<P>{{22, 62}, {22, 63}, {22, 64}, {22, 63}}));
  EXPECT_EQ(s.caret_row(), 0);
  EXPECT_EQ(text_at(s, 22), std::string(61, ' ') + "1");

  host.carets.clear();
  s.locate(10, 77);
  host.type("abc\r");
  s.input_text("");  // "? " in 77-78: one character, then the caret stays in column 80
  EXPECT_EQ(host.carets, (std::vector<P>{{10, 79}, {10, 80}, {10, 80}, {10, 80}}));

  host.carets.clear();
  const std::uint64_t before = s.revision();
  host.type("x");
  s.inkey();
  EXPECT_EQ(host.carets, (std::vector<P>{{0, 0}}));
  EXPECT_EQ(s.revision(), before);
}

TEST_F(ScreenInput, PauseWaitsTenMicrosecondsPerCount) {
  struct Case {
    int k;
    std::int32_t factor;
    std::int64_t waited_us;
  } cases[] = {
      {2000, 50, 1000000},
      {100, 1, 1000},
      {100, 0, 0},
      {100, -5, 0},
      {0, 50, 0},
      {3000, std::numeric_limits<std::int32_t>::max(), 3000LL * 2147483647LL * 10},
      {3000, std::numeric_limits<std::int32_t>::min(), 0},
  };
  std::int64_t counts = 0;
  for (const auto& c : cases) {
    host.waited_us = 0;
    int presents = host.presents;
    s.pause(c.k, c.factor);
    counts += c.k;
    EXPECT_EQ(host.waited_us, c.waited_us) << c.k << " x " << c.factor;
    EXPECT_EQ(host.presents, presents + (c.waited_us > 0 ? 1 : 0));
    EXPECT_EQ(s.stats().pause_counts, counts);
  }
}

TEST_F(ScreenInput, BeepCountsAndRingsTheBell) {
  s.beep();
  s.beep();
  EXPECT_EQ(host.bells, 2);
  EXPECT_EQ(s.stats().beeps, 2);
}

TEST_F(ScreenInput, RndStartsFromItsFixedState) {
  EXPECT_EQ(s.random_state(), 0x050000u);
  EXPECT_FLOAT_EQ(s.rnd(), 0.7055475f);
  EXPECT_EQ(s.random_state(), (0x050000u * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu);
  std::uint32_t expect = s.random_state();
  for (int i = 0; i < 5; ++i) {
    expect = static_cast<std::uint32_t>((std::uint64_t{expect} * 16598013 + 12820163) % 16777216);
    EXPECT_EQ(s.rnd(), static_cast<float>(expect) / 16777216.0f);
  }
}

TEST_F(ScreenInput, RndStaysBelowOneOverAFullPeriod) {
  float highest = 0;
  for (int i = 0; i < (1 << 24); ++i) {
    float r = s.rnd();
    if (r > highest) highest = r;
    if (r < 0) FAIL() << r;
  }
  EXPECT_LT(highest, 1.0f);
  EXPECT_EQ(s.random_state(), 0x050000u);  // the period is the full 2^24
}

TEST_F(ScreenInput, RandomizeReplacesTheUpperBytes) {
  struct Case {
    double seed;
    std::uint32_t before, after;
  } cases[] = {
      {37, 0x0500AB, 0xC042AB},
      {0, 0x1234CD, 0x0000CD},
      {59, 0x050000, 0xC04D00},   // 59 is 0x404D800000000000
      {-37, 0xFFFFFF, 0x4042FF},  // 0xC042 ^ 0x8000
  };
  for (const auto& c : cases) {
    s.set_random_state(c.before);
    s.randomize(c.seed);
    EXPECT_EQ(s.random_state(), c.after) << c.seed;
  }
}

TEST_F(ScreenInput, ClockRoundsToTheNearestSecond) {
  struct Case {
    LocalTime t;
    const char* text;
  } cases[] = {
      {{12, 34, 56, 49}, "12:34:56"}, {{12, 34, 56, 50}, "12:34:57"},
      {{12, 59, 59, 50}, "13:00:00"}, {{23, 59, 59, 99}, "00:00:00"},
      {{0, 0, 0, 0}, "00:00:00"},     {{9, 5, 7, 0}, "09:05:07"},
  };
  for (const auto& c : cases) {
    host.time = c.t;
    EXPECT_EQ(s.clock_text(), c.text);
  }
}

TEST_F(ScreenInput, EndingsAreControlTransfers) {
  try {
    s.end_program();
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 0);
  }
  EXPECT_EQ(fatal_number([&] { s.fatal_error(53); }), 53);
}

TEST_F(ScreenInput, FatalReportLayout) {
  struct Case {
    int number;
    const char* message;
  } cases[] = {
      {5, "引数が許される範囲ではありません(ERR=5)"},
      {6, "計算結果がオーバーフローしました(ERR=6)"},
      {9, "配列の添字が許される範囲にありません(ERR=9)"},
      {53, "ファイルが見つかりません(ERR=53)"},
      {57, "I/O デバイス に異常があります(ERR=57)"},
      {70, "ファイル･ディスクが書き込み禁止です(ERR=70)"},
      {13, "未定義のエラーが発生しました(ERR=?\?)"},
      {-1, "未定義のエラーが発生しました(ERR=?\?)"},
  };
  for (const auto& c : cases) {
    s.clear_text();
    s.set_text_color(0);
    s.locate(5, 10);
    s.print_line("x");  // cursor now on row 6, column 1
    s.locate(6, 30);
    host.flushes = 0;
    host.waited_us = 0;
    host.type("k");
    s.report_fatal(c.number);
    EXPECT_EQ(text_at(s, 7), c.message) << c.number;
    EXPECT_EQ(text_at(s, 8).rfind("module=KOBARU4  at address ", 0), 0u) << text_at(s, 8);
    EXPECT_GT(text_at(s, 8).size(), std::string("module=KOBARU4  at address ").size());
    EXPECT_EQ(text_at(s, 9), "何かキーを押してください");
    EXPECT_EQ(s.cell(7, 1).attr, 7);
    EXPECT_EQ(s.cell(9, 1).attr, 7);
    EXPECT_EQ(host.flushes, 1);
    EXPECT_EQ(host.waited_us, 300000);
    EXPECT_FALSE(host.keys_left());  // one key was waited for
  }
}

TEST_F(ScreenInput, FatalReportAtTheBottomScrolls) {
  s.locate(25, 1);
  host.type("k");
  s.report_fatal(53);
  EXPECT_EQ(text_at(s, 23), "ファイルが見つかりません(ERR=53)");
  EXPECT_EQ(text_at(s, 25), "何かキーを押してください");
}

}  // namespace
}  // namespace escort
