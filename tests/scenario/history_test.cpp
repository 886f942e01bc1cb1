// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The history viewer from the main menu, over prepared results files.
#include <gtest/gtest.h>

#include <string>

#include "scenario.h"

namespace escort::testing {
namespace {

// No Return follows the 3, so keys appended to this go to the viewer itself.
const std::string kHistory = "<RET><RET>3";  // title, first page, "3"

// n results; result i is (i, 100 - i, 10, 0, 100).
std::string results(int n) {
  std::string bytes;
  // For n = 2 this gives "1,99,10,0,100" and "2,98,10,0,100", each ended by CR LF; for n = 0 the
  // file is there but empty.
  for (int i = 1; i <= n; ++i)
    bytes += std::to_string(i) + "," + std::to_string(100 - i) + ",10,0,100\r\n";
  return bytes;
}

// The first value (the turns) of each result row of a page.
std::vector<int> turns_shown(const Scenario& s, const std::string& snap) {
  std::vector<int> out;
  std::vector<std::string> text = s.text(snap);
  // Row 1 is the heading and the menu starts at row 21, which leaves 19 rows for results. stoi
  // skips the leading blank and stops after the first number; it throws if a row starts with other
  // text.
  for (int r = 2; r <= 20; ++r)
    if (!text[r - 1].empty()) out.push_back(std::stoi(text[r - 1]));
  return out;
}

// Both ends are included.
std::vector<int> range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

// Nineteen results fill a page, yet 2 still leads on to an empty one, and 1 comes back from it. At
// either end of 20 results the same key again changes nothing.
TEST(HistoryViewer, PagesAndTheirEnds) {
  struct Case {
    int records;
    const char* keys;
    std::vector<int> shown;
  } cases[] = {
      {0, "", {}},
      {0, "2", {}},
      {19, "", range(1, 19)},
      {19, "2", {}},
      {19, "21", range(1, 19)},
      {20, "1", range(1, 19)},
      {20, "2", {20}},
      {20, "22", {20}},
      {20, "2<DOWN>", {20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " results, keys " + c.keys);
    Scenario s = run_headless(kHistory + c.keys + "<snap:page>", "00:00:00", results(c.records));
    // Status 3 means the keys ran out while the viewer was still waiting.
    EXPECT_EQ(s.status, 3);
    EXPECT_EQ(turns_shown(s, "page"), c.shown);
    EXPECT_EQ(s.row("page", 1),
              "所要回数　　爆雷残数　　ﾍｯｼﾞﾎｯｸﾞ残数    Uﾎﾞｰﾄ１損傷　　Uﾎﾞｰﾄ２損傷");
    EXPECT_EQ(s.text_at("page", 21, 26, 10), "１：前画面");
    EXPECT_EQ(s.text_at("page", 22, 26, 10), "２：次画面");
    EXPECT_EQ(s.text_at("page", 23, 26, 8), "３：終了");
    EXPECT_EQ(s.text_at("page", 24, 26, 22), "番号を選択してください");
  }
}

// Zones are 14 columns wide, so values start at offsets 0, 14, 28, 42 and 56, each behind a blank.
TEST(HistoryViewer, ValuesStartInTheirZones) {
  Scenario s = run_headless(kHistory + "<snap:page>", "00:00:00", "37,64,7,100,40\r\n");
  std::string row = s.row("page", 2);
  EXPECT_EQ(row.substr(0, 4), " 37 ");
  EXPECT_EQ(row.substr(14, 4), " 64 ");
  EXPECT_EQ(row.substr(28, 3), " 7 ");
  EXPECT_EQ(row.substr(42, 5), " 100 ");
  EXPECT_EQ(row.substr(56), " 40");
}

TEST(HistoryViewer, AResultOfThisRunIsTheLastEntry) {
  // Quit a battle at once, play again, open the viewer.
  Scenario s = run_headless("<RET><RET>1<RET><DOWN><DOWN><DOWN><DOWN><RET>y<RET><RET>3<snap:page>",
                            "00:00:00", results(19));
  EXPECT_EQ(turns_shown(s, "page"), range(1, 19));
  // The 19 stored results fill the first page, so the new one shows only after a 2.
  Scenario next =
      run_headless("<RET><RET>1<RET><DOWN><DOWN><DOWN><DOWN><RET>y<RET><RET>32<snap:page>",
                   "00:00:00", results(19));
  EXPECT_EQ(turns_shown(next, "page"), std::vector<int>{1});
  // Stored result 1 also has 1 turn, but 99 here; the 100 tells the new result apart.
  EXPECT_EQ(next.row("page", 2).substr(14, 5), " 100 ");
}

TEST(HistoryViewer, ARecordCutShortStopsTheStartUpCountWithError62) {
  // The second record has three of its five values. The x answers the error report, and only then
  // does the run end with status 1.
  Scenario s = run_headless("<RET><snap:report>x", "00:00:00", "1,2,3,4,5\r\n6,7,8\r\n");
  EXPECT_EQ(s.status, 1);
  bool reported = false;
  for (const std::string& line : s.text("report"))
    reported |= line == "ファイルの終わりに達しました(ERR=62)";
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace escort::testing
