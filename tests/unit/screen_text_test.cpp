// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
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

// Exactly n cells of a row from column c, as UTF-8 (orphans as blanks).
std::string cells(const Screen& s, int row, int col, int n) {
  std::string bytes;
  for (int c = col; c < col + n; ++c) {
    const Cell& cell = s.cell(row, c);
    // A half left over from a broken double-byte character cannot be converted by itself, so it is
    // shown as a blank.
    bytes += cell.kind == CellKind::Orphan ? ' ' : static_cast<char>(cell.byte);
  }
  // Converting the whole run at once keeps the lead and trail bytes of each character together.
  return utf8_of(bytes);
}

class ScreenText : public ::testing::Test {
 protected:
  void SetUp() override { s.init_screen(); }
  FakeHost host;
  Screen s{host};
};

// A numeric field pads on the left, and a number too wide for it is written in full after a
// percent sign. A text field is as wide as its two ampersands and the blanks between them. Halves
// round away from zero here, while locate and the pixel mapping round them to even.
TEST_F(ScreenText, PrintUsingWritesFieldsAsTheGameNeedsThem) {
  struct Case {
    const char* name;
    const char* format;
    std::vector<Item> items;
    const char* out;  // exactly what is written, before the new line
  } cases[] = {
      {"overflow gets a percent sign", "##", {100}, "%100"},
      {"five digits in four columns take six", "####", {12345}, "%12345"},
      {"minus sign inside the field", "####", {-12}, " -12"},
      {"halves round away from zero", "##", {2.5}, " 3"},
      {"negative halves too", "##", {-2.5}, "-3"},
      {"negative zero after rounding is 0", "##", {-0.4}, " 0"},
      {"the game's sonar line", "敵潜##との距離  ### m", {1, 250}, "敵潜 1との距離  250 m"},
      {"text field pads on the right", "&        &", {"表示する"_sj}, "表示する  "},
      {"long text is cut to the width", "&        &", {"123456789012"_sj}, "1234567890"},
      {"a split double-byte character becomes a blank",
       "&        &",
       {"123456789表"_sj},
       "123456789 "},
      {"text and number fields mixed",
       "敵潜##ダメージ=  &  & ",
       {1, "撃沈"_sj},
       "敵潜 1ダメージ=  撃沈 "},
      {"half-width katakana are single bytes",
       "ﾍｯｼﾞﾎｯｸﾞ残数  =   ## 回",
       {10},
       "ﾍｯｼﾞﾎｯｸﾞ残数  =   10 回"},
      {"the format restarts for more items", "####  ", {1, 22, 333}, "   1    22   333  "},
      {"text before the first field restarts too", "x#", {1, 2}, "x1x2"},
      {"large values in full", "###", {1e14}, "%100000000000000"},
      {"huge values in exponent form", "###", {1e20}, "%1E+20"},
  };
  for (const auto& c : cases) {
    // Also puts the cursor back at row 1, column 1, where each case is read from.
    s.clear_text();
    // print_using takes an initializer list: pass the items by count.
    if (c.items.size() == 1)
      s.print_using(sjis(c.format), {c.items[0]});
    else if (c.items.size() == 2)
      s.print_using(sjis(c.format), {c.items[0], c.items[1]});
    else
      s.print_using(sjis(c.format), {c.items[0], c.items[1], c.items[2]});
    // Columns are counted in Shift-JIS bytes, since a double-byte character takes two cells. For
    // 敵潜 and a two-digit field that is 6, where UTF-8 would give 8.
    int width = static_cast<int>(sjis(c.out).size());
    // One cell more than the expected text is read and must be blank, so extra output at the end
    // is caught as well.
    EXPECT_EQ(cells(s, 1, 1, width + 1), std::string(c.out) + " ") << c.name;
    EXPECT_EQ(s.cursor_row(), 2) << c.name;
    EXPECT_EQ(s.cursor_col(), 1) << c.name;
  }
}

TEST_F(ScreenText, PrintUsingRefusesBadFormatsAndItems) {
  EXPECT_EQ(fatal_number([&] { s.print_using("no fields", {1}); }), 5);
  EXPECT_EQ(fatal_number([&] { s.print_using("", {1}); }), 5);
  EXPECT_EQ(fatal_number([&] { s.print_using("& x", {"a"}); }), 5);  // one "&" is text
  // Mixed-up items have no message of their own.
  int wrong_text = fatal_number([&] { s.print_using("##", {"ab"}); });
  int wrong_number = fatal_number([&] { s.print_using("&  &", {3}); });
  // Only what must hold is fixed: a fatal error is raised, and it is neither 5 nor 6.
  for (int n : {wrong_text, wrong_number}) {
    EXPECT_NE(n, 0);
    EXPECT_NE(n, 5);
    EXPECT_NE(n, 6);
  }
}

TEST_F(ScreenText, PrintNumberFreeFormat) {
  // A number gets a blank or a minus sign in front and a blank behind. The zero before a decimal
  // point is dropped, so 0.5 prints as .5, and negative zero prints like 0.
  struct Case {
    double v;
    const char* out;
  } cases[] = {{12, " 12 "},     {-3, "-3 "},   {0, " 0 "},       {-0.0, " 0 "},
               {25.5, " 25.5 "}, {0.5, " .5 "}, {-0.25, "-.25 "}, {100000, " 100000 "}};
  for (const auto& c : cases) {
    s.clear_text();
    s.print_number(c.v, Ending::NewLine);
    int n = static_cast<int>(std::string(c.out).size());
    EXPECT_EQ(cells(s, 1, 1, n + 1), std::string(c.out) + " ") << c.v;
    EXPECT_EQ(s.cursor_row(), 2);
  }
}

TEST_F(ScreenText, NextZoneStartsAtColumnsFifteenApart) {
  // Zones start at columns 1, 15, 29, 43, 57 and 71, which is 14 columns from one to the next.
  // Each digit stands one column further right, after the blank for its sign.
  s.locate(2, 1);
  for (int i = 0; i < 4; ++i) s.print_number(i + 1, Ending::NextZone);
  s.print_number(12345, Ending::NewLine);
  for (int col : {1, 15, 29, 43}) EXPECT_EQ(s.cell(2, col).byte, ' ');
  EXPECT_EQ(s.cell(2, 2).byte, '1');
  EXPECT_EQ(s.cell(2, 16).byte, '2');
  EXPECT_EQ(s.cell(2, 30).byte, '3');
  EXPECT_EQ(s.cell(2, 44).byte, '4');
  EXPECT_EQ(text_at(s, 2, 57), " 12345");
  EXPECT_EQ(s.cursor_row(), 3);

  // A zone that starts exactly at the cursor is skipped; past 71 a new line.
  s.locate(5, 11);
  s.print_number(1, Ending::NextZone);  // " 1 " ends at column 14
  EXPECT_EQ(s.cursor_col(), 15);
  // The number fills columns 15 to 26 and leaves the cursor on 27, so the next zone is the one at
  // 29.
  s.print_number(1234567890, Ending::NextZone);  // 12 columns: 15..26
  EXPECT_EQ(s.cursor_col(), 29);
  s.locate(6, 60);
  s.print_number(7, Ending::NextZone);
  EXPECT_EQ(s.cursor_col(), 71);
  s.print_number(7, Ending::NextZone);  // from the last zone: a new line
  EXPECT_EQ(s.cursor_row(), 7);
  EXPECT_EQ(s.cursor_col(), 1);
  // The three cells end at column 70 and the cursor stands on 71, itself a zone start. That zone
  // is passed over and no later one exists, so the output moves to a new line.
  s.locate(8, 68);
  s.print_number(7, Ending::NextZone);  // ends at column 70, cursor on 71
  EXPECT_EQ(s.cursor_row(), 9);
  EXPECT_EQ(s.cursor_col(), 1);
}

TEST_F(ScreenText, TextWrapsAndDoubleByteNeverStartsInColumn80) {
  s.locate(3, 79);
  s.print_line("ab"_sj);
  EXPECT_EQ(text_at(s, 3, 79), "ab");
  // Filling column 80 and ending the line move the cursor down one row together, not two.
  EXPECT_EQ(s.cursor_row(), 4);  // a full row ends without a blank row

  s.locate(5, 79);
  s.print_line("abc"_sj);
  EXPECT_EQ(text_at(s, 6), "c");
  EXPECT_EQ(s.cursor_row(), 7);

  s.locate(8, 80);
  s.print_line("表"_sj);
  // Two cells do not fit in column 80, so it stays blank and the whole character moves to the
  // start of the next row.
  EXPECT_EQ(s.cell(8, 80).byte, ' ');
  EXPECT_EQ(s.cell(9, 1).kind, CellKind::Lead);
  EXPECT_EQ(s.cell(9, 2).kind, CellKind::Trail);
  EXPECT_EQ(text_at(s, 9), "表");
}

TEST_F(ScreenText, OverwritingHalfADoubleByteCharacterLeavesABlank) {
  s.locate(1, 1);
  s.print_line("表示"_sj);
  s.locate(1, 2);
  s.print_line("A");  // over the trail of 表
  // The character fills columns 1 and 2. Replacing its second half leaves the first without a
  // partner, so that cell turns into an orphan.
  EXPECT_EQ(s.cell(1, 1).kind, CellKind::Orphan);
  s.locate(1, 3);
  s.print_line("B");  // over the lead of 示
  EXPECT_EQ(s.cell(1, 4).kind, CellKind::Orphan);
  EXPECT_EQ(cells(s, 1, 1, 4), " AB ");

  s.locate(2, 1);
  s.print_line("表示"_sj);
  s.locate(2, 2);
  s.print_line("字"_sj);  // straddles both characters
  // The new character takes columns 2 and 3, the trail of one old character and the lead of the
  // next, so columns 1 and 4 are both orphaned.
  EXPECT_EQ(cells(s, 2, 1, 4), " 字 ");
  s.locate(2, 2);
  s.print_line("艦"_sj);  // exactly over a whole character: no orphan
  EXPECT_EQ(s.cell(2, 2).kind, CellKind::Lead);
  EXPECT_EQ(s.cell(2, 3).kind, CellKind::Trail);
}

TEST_F(ScreenText, NewLineOnRow25ScrollsTextButNotThePlane) {
  s.fill_box(0, 0, 639, 399, 2);
  s.locate(1, 1);
  s.print_line("first");
  s.locate(2, 1);
  s.print_line("second");
  s.locate(25, 1);
  s.print_line("bottom");
  // The line end after the text on row 25 moves each row up by one: the first line is lost and the
  // bottom row comes in blank in colour 7.
  EXPECT_EQ(text_at(s, 1), "second");
  EXPECT_EQ(text_at(s, 24), "bottom");
  EXPECT_EQ(text_at(s, 25), "");
  EXPECT_EQ(s.cursor_row(), 25);
  EXPECT_EQ(s.cursor_col(), 1);
  EXPECT_EQ(s.cell(25, 1).attr, 7);
  EXPECT_EQ(s.pixel(0, 0), 2);
  EXPECT_EQ(s.pixel(639, 399), 2);

  // Text that runs past column 80 on row 25 scrolls as well.
  s.locate(25, 79);
  s.print_line("xyz");
  // Two scrolls happen here. The first makes room for the z past column 80, the second comes from
  // the line end, so xy ends on row 23 and z on row 24.
  EXPECT_EQ(text_at(s, 23, 79), "xy");
  EXPECT_EQ(text_at(s, 24), "z");
}

TEST_F(ScreenText, CellsKeepTheColourTheyWereWrittenIn) {
  s.set_text_color(15);
  s.locate(4, 1);
  s.print_line("ab");
  s.set_text_color(0);
  s.locate(4, 2);
  s.print_line("c");
  EXPECT_EQ(s.cell(4, 1).attr, 15);
  EXPECT_EQ(s.cell(4, 2).attr, 0);
  // The colour belongs to the cell and is set when a character is written. A line end does not
  // recolour the rest of the row, so this cell still has 7.
  EXPECT_EQ(s.cell(4, 3).attr, 7);
}

TEST_F(ScreenText, LocateAndColourCheckTheirArguments) {
  // Positions are rounded before the range check. 25.4 becomes 25 and passes, 25.5 becomes 26 and
  // fails, and 0.5 becomes 0 and fails. Far larger values such as 40000 give error 6 instead of 5.
  struct Case {
    double row, col;
    int error;
  } cases[] = {{26, 1, 5},      {1, 81, 5},      {0, 1, 5},      {1, 0, 5},    {-1, 1, 5},
               {5000, 1, 5},    {40000, 1, 6},   {1, -40000, 6}, {25, 80, 0},  {1, 1, 0},
               {25.4, 80.4, 0}, {25.5, 80.5, 5}, {0.5, 1, 5},    {1.5, 2.5, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(fatal_number([&] { s.locate(c.row, c.col); }), c.error) << c.row << "," << c.col;
  s.locate(1.5, 2.5);  // halves to even
  EXPECT_EQ(s.cursor_row(), 2);
  EXPECT_EQ(s.cursor_col(), 2);

  struct ColourCase {
    // Codes 0 to 31 are accepted. As with locate, 4096 is merely out of range and gives 5, while
    // 40000 gives 6.
    double code;
    int error;
  } colours[] = {{0, 0}, {31, 0}, {32, 5}, {-1, 5}, {4096, 5}, {40000, 6}, {-40000, 6}};
  for (const auto& c : colours)
    EXPECT_EQ(fatal_number([&] { s.set_text_color(c.code); }), c.error) << c.code;
}

TEST_F(ScreenText, ClearsFollowTheViewportFlag) {
  s.fill_box(0, 0, 639, 399, 3);
  s.locate(10, 10);
  s.print_line("x");
  s.clear_text();
  EXPECT_EQ(text_at(s, 10), "");
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.pixel(5, 5), 3);  // clear_text never touches the plane

  s.locate(10, 10);
  s.clear_screen();  // before any set_view: everything, cursor home
  EXPECT_EQ(s.pixel(5, 5), 0);
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 1);

  s.fill_box(0, 0, 639, 399, 3);
  s.set_view(100, 100, 199, 199, -1, -1);
  s.locate(10, 10);
  s.print_line("y");
  s.locate(12, 7);
  s.clear_screen();  // after set_view: only the viewport, cursor stays
  // The text goes from the whole screen even though the pixels are cleared only inside the
  // viewport.
  EXPECT_EQ(text_at(s, 10), "");
  EXPECT_EQ(s.cursor_row(), 12);
  EXPECT_EQ(s.cursor_col(), 7);
  EXPECT_EQ(s.pixel(100, 100), 0);
  EXPECT_EQ(s.pixel(199, 199), 0);
  // These pixels lie just outside the viewport corners and must keep the colour of the earlier
  // fill.
  EXPECT_EQ(s.pixel(99, 100), 3);
  EXPECT_EQ(s.pixel(200, 199), 3);
}

TEST_F(ScreenText, InitScreenStartsBlankInColour7) {
  // Changes the colour, cursor, text, viewport and window first, so that each check below would
  // fail if init_screen left that state behind.
  s.set_text_color(4);
  s.locate(3, 3);
  s.print_line("x");
  s.set_view(10, 10, 20, 20, 2, 3);
  s.set_window(0, 0, 1, 1);
  s.init_screen();
  EXPECT_EQ(text_at(s, 3), "");
  EXPECT_EQ(s.text_color(), 7);
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 1);
  EXPECT_FALSE(s.view_set());
  EXPECT_EQ(s.pixel(10, 10), 0);
  // No window, whole-plane viewport: points are pixels.
  s.draw_line(600, 390, 600, 390);
  // With the old viewport of 10 to 20 still active this point would be clipped away, and the
  // earlier text colour would have drawn it in 4.
  EXPECT_EQ(s.pixel(600, 390), 7);
}

TEST_F(ScreenText, ChangesMarkTheirRows) {
  s.clear_dirty();
  auto before = s.revision();
  s.locate(3, 1);
  s.print_line("abc");
  // Bit 0 stands for row 1, so row 3 is bit 2.
  EXPECT_EQ(s.dirty_text_rows(), 1u << 2);
  EXPECT_GT(s.revision(), before);

  s.clear_dirty();
  before = s.revision();
  s.locate(3, 1);
  s.print_line("abc");  // the same text again changes nothing
  EXPECT_EQ(s.dirty_text_rows(), 0u);
  EXPECT_EQ(s.revision(), before);

  s.locate(25, 1);
  s.print_line("");
  // Even an empty line scrolls when it ends on row 25, and a scroll marks all 25 rows, bits 0 to
  // 24.
  EXPECT_EQ(s.dirty_text_rows(), (1u << 25) - 1);
}

}  // namespace
}  // namespace escort
