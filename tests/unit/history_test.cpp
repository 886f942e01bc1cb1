// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "fake_host.h"
#include "fatal_number.h"
#include "in_temp_dir.h"
#include "records/history_viewer.h"
#include "records/results_file.h"

namespace escort {
namespace {

using testing::FakeHost;
using testing::fatal_number;
using testing::InTempDir;
using testing::text_at;

// Drives the history viewer with typed keys over a results file in a temporary directory, then
// reads the page back from the screen and the counters from the game state. The file has to be
// written before the viewer opens, and the keys decide which page is left standing. Most tests let
// the keys run out, which ends the viewer by an exception and keeps its last page on the screen to
// be compared.
const char* const kHeading = "所要回数　　爆雷残数　　ﾍｯｼﾞﾎｯｸﾞ残数    Uﾎﾞｰﾄ１損傷　　Uﾎﾞｰﾄ２損傷";

class History : public InTempDir {
 protected:
  FakeHost host;
  Screen scr{host};
  Game g{scr};

  void SetUp() override {
    // Must come first: it enters the temporary directory in which the results file is written and
    // read.
    InTempDir::SetUp();
    scr.init_screen();
    g.s.create_history(100);
  }
  // A file of n results; result i is (i, 100 - i, 10, 0, 100) with i from 1.
  static void results(int n) {
    std::string bytes;
    for (int i = 1; i <= n; ++i)
      bytes += std::to_string(i) + "," + std::to_string(100 - i) + ",10,0,100\r\n";
    write_file(kResultsFile, bytes);
  }
  // Opens the viewer with these keys and leaves it open when they run out.
  void view(const std::string& keys) {
    host.type(keys);
    try {
      show_history(g);
    } catch (const ProgramExit& e) {
      EXPECT_EQ(e.status, 3);
      // Running out of keys is the expected end; a normal return from show_history falls through
      // to the failure below.
      return;
    }
    ADD_FAILURE() << "the viewer was left";
  }
  // The turns of the results on rows 2 to 20 of the page shown.
  std::vector<int> rows_shown() {
    std::vector<int> out;
    for (int r = 2; r <= 20; ++r) {
      // stoi skips the blank before a positive number and stops after the first value, which is
      // the turn.
      std::string t = text_at(scr, r);
      if (!t.empty()) out.push_back(std::stoi(t));
    }
    return out;
  }
  // A row of five values starting in the zone columns 1, 15, 29, 43 and 57.
  static std::string zones(std::initializer_list<std::string> values) {
    std::string row;
    for (const std::string& v : values) {
      // Pads to the next multiple of 14: after " 37" the length 3 becomes (3 + 13) / 14 * 14 = 14,
      // so the next value starts in column 15.
      row.resize(row.empty() ? 0 : (row.size() + 13) / 14 * 14, ' ');
      row += v;
    }
    return row;
  }
  static std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
  }
};

TEST_F(History, PagesNineteenToAScreenAndStopsAtBothEnds) {
  struct Case {
    int records;
    const char* keys;
    std::vector<int> shown;
    // Pages count from 0 and the last is records / 19 rounded down: 45 / 19 gives 2, which starts
    // at result 2 * 19 + 1 = 39.
    float last_page;
  } cases[] = {
      {0, "", {}, 0},
      {0, "2", {}, 0},
      {19, "", range(1, 19), 1},
      {19, "2", {}, 1},  // a multiple of 19: the last page is empty
      {19, "221", range(1, 19), 1},
      {20, "2", {20}, 1},
      {20, "22", {20}, 1},
      {20, "1", range(1, 19), 1},
      {20, "x", range(1, 19), 1},
      {45, "22", range(39, 45), 2},
      {45, "2221", range(20, 38), 2},
  };
  // One game serves all the cases, so the viewer must count the records afresh and not add to the
  // last case's count.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " results, keys " + c.keys);
    results(c.records);
    view(c.keys);
    EXPECT_EQ(rows_shown(), c.shown);
    EXPECT_EQ(g.s.record_count, c.records);
    EXPECT_EQ(g.s.history_last_page, c.last_page);
    EXPECT_EQ(text_at(scr, 1), kHeading);
    EXPECT_EQ(text_at(scr, 21, 26), "１：前画面");
    EXPECT_EQ(text_at(scr, 22, 26), "２：次画面");
    EXPECT_EQ(text_at(scr, 23, 26), "３：終了");
    EXPECT_EQ(text_at(scr, 24, 26), "番号を選択してください");
  }
}

TEST_F(History, ValuesStandInTheirZones) {
  write_file(kResultsFile, "37,64,7,100,40\r\n-3,0,10,0,100\r\n");
  view("");
  EXPECT_EQ(text_at(scr, 2), zones({" 37", " 64", " 7", " 100", " 40"}));
  EXPECT_EQ(text_at(scr, 3), zones({"-3", " 0", " 10", " 0", " 100"}));
  // Column 15 is the sign's place, blank for 64, so its 6 stands in column 16.
  EXPECT_EQ(scr.cell(2, 16).byte, '6');
  EXPECT_EQ(scr.cell(2, 58).byte, '4');
}

TEST_F(History, ThreeLeavesWithAnEmptyTextLayer) {
  results(3);
  host.type("3");
  show_history(g);
  EXPECT_EQ(g.s.key, "3");
  // The choice outlives the viewer, while the counters and page numbers below go back to zero.
  EXPECT_EQ(g.s.history_choice, "3");
  EXPECT_EQ(g.s.record_count, 0);
  EXPECT_EQ(g.s.count, 0);
  EXPECT_EQ(g.s.history_page, 0);
  EXPECT_EQ(g.s.history_last_page, 0);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(text_at(scr, r), "") << "row " << r;
}

TEST_F(History, AResultStoredInThisRunIsTheLastEntry) {
  results(20);
  g.s.turn = 77;
  g.s.charges_left = 5;
  g.s.hedgehogs_left = 1;
  // Damage is shown as 20 for each hit point lost out of 5: 0 left gives 100, 2 left gives 60.
  g.s.uboat_hp(1) = 0;
  g.s.uboat_hp(2) = 2;
  store_result(g);
  view("2");
  EXPECT_EQ(rows_shown(), (std::vector<int>{20, 77}));
  EXPECT_EQ(text_at(scr, 3), zones({" 77", " 5", " 1", " 100", " 60"}));
}

TEST_F(History, MoreResultsThanTheTablesHoldAreAllShown) {
  g.s.create_history(100);  // sized at start-up for an empty file
  results(150);
  // Seven pages on is the last one, 150 / 19 = 7, and it starts at result 7 * 19 + 1 = 134.
  view("2222222");
  EXPECT_EQ(g.s.record_count, 150);
  EXPECT_EQ(rows_shown(), range(134, 150));
  EXPECT_GE(g.s.hist_turns.upper_bound(), 150u);
  EXPECT_EQ(g.s.hist_turns(150), 150);
}

TEST_F(History, MissingOrDamagedFileStopsTheProgram) {
  struct Case {
    const char* bytes;
    int number;
  } cases[] = {{nullptr, 53}, {"1,2,3,4,5\r\n6,7\r\n", 62}};
  for (const Case& c : cases) {
    // Clears the file of the case before; with null bytes none is written, so the viewer finds no
    // file.
    std::filesystem::remove(kResultsFile);
    if (c.bytes) write_file(kResultsFile, c.bytes);
    EXPECT_EQ(fatal_number([&] { show_history(g); }), c.number);
  }
}

}  // namespace
}  // namespace escort
