// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fake_host.h"
#include "in_temp_dir.h"
#include "records/results_file.h"
#include "screen/text_codec.h"
#include "shell/program_flow.h"

namespace escort {
namespace {

using testing::FakeHost;
using testing::InTempDir;
using testing::text_at;

class Flow : public InTempDir {
 protected:
  FakeHost host;
  Screen scr{host};
  Game g{scr};

  void SetUp() override {
    InTempDir::SetUp();
    scr.init_screen();
  }

  // Runs f until the keys run out (the fake host then ends the program with
  // status 3) or the program ends; returns the status, -1 if f returned.
  int run(const std::function<void()>& f) {
    try {
      f();
    } catch (const ProgramExit& e) {
      return e.status;
    }
    return -1;
  }

  // A battle that ended with these values.
  void ended(float hp1, float hp2, float charges, float destroyer_sunk) {
    g.s.uboat_hp(1) = hp1;
    g.s.uboat_hp(2) = hp2;
    g.s.charges_left = charges;
    g.s.hedgehogs_left = 10;
    g.s.destroyer_sunk = destroyer_sunk;
    g.s.turn = 42;
  }
};

TEST_F(Flow, EndBattleShowsTheFirstVerdictThatHolds) {
  struct Case {
    const char* name;
    float hp1, hp2, charges, sunk;
    const char* rows[3];
    const char* row1_before = "";  // what the last turn left on row 1
  } cases[] = {
      {"both sunk",
       0,
       0,
       50,
       0,
       {"敵Ｕボートは２隻とも撃沈しました", "あなたはすばらしい艦長です(^_^)",
        "帰国後はヒーローですね(^_^)"}},
      // The last charges sank the second U-boat: the out-of-weapons message
      // (over the longer hedgehog one) is blanked over 36 columns only.
      {"both sunk as the weapons ran out",
       0,
       0,
       0,
       0,
       {"敵Ｕボートは２隻とも撃沈しました    ★★★★", "あなたはすばらしい艦長です(^_^)",
        "帰国後はヒーローですね(^_^)"},
       "★★★  攻撃兵器が無くなりました  ★★★★★"},
      {"one sunk, one escaped",
       5,
       0,
       50,
       0,
       {"敵Ｕボート１隻撃沈、１隻逃走", "艦長！もっとよくねらってください(-_-;)",
        "逃がすとまた輸送船がやられますよ(-_-)"}},
      {"charges spent",
       3,
       5,
       0,
       0,
       {"艦長！もっとよくねらってください(-_-;)",
        "ほら、逃がしたからまた輸送船がやられましたよ(-_-;)",
        "帰国後は解任かもしれませんね(-_-;)"}},
      {"destroyer sunk",
       5,
       5,
       50,
       1,
       {"なにをしているのですか！ 艦長！", "しっかり魚雷をよけてくださいよ(-_-;)", ""}},
      {"destroyer sunk after one sinking",
       0,
       4,
       0,
       1,
       {"なにをしているのですか！ 艦長！", "しっかり魚雷をよけてくださいよ(-_-;)", ""}},
      {"quit with charges left", 5, 2, 50, 0, {"", "", ""}},
      {"hit points below zero do not count as sunk", -1, 5, 50, 0, {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scr.clear_text();
    g.print_at(1, 1, sjis(c.row1_before));
    ended(c.hp1, c.hp2, c.charges, c.sunk);
    host.type("y\r");
    end_battle(g);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(text_at(scr, r + 1), c.rows[r]) << "row " << r + 1;
    EXPECT_EQ(scr.cell(1, 1).attr, c.rows[0][0] ? 0 : 7);  // invisible, in the message box
  }
}

TEST_F(Flow, EndBattleClearsTheAftermathAndStoresOnce) {
  ended(0, 3, 12, 0);
  g.s.sonar_blind = g.s.attack_busy = g.s.charges_pending = 1;
  g.s.charge_timer = 7;
  g.s.charge_fuse = 3;
  g.s.sunk_shown(1) = g.s.sunk_shown(2) = 1;
  g.s.charges_out_shown = g.s.hedgehogs_out_shown = 1;
  // An empty line and a word repeat the verdict and the question.
  host.type("\ryes\ry\r");
  end_battle(g);
  EXPECT_EQ(read_file(kResultsFile), "42,12,10,100,40\r\n");
  EXPECT_EQ(scr.stats().pause_counts, 3 * 3 * 2000);  // one verdict line pause each, three times
  for (float v :
       {g.s.sonar_blind, g.s.attack_busy, g.s.charges_pending, g.s.charge_timer, g.s.charge_fuse,
        g.s.sunk_shown(1), g.s.sunk_shown(2), g.s.charges_out_shown, g.s.hedgehogs_out_shown})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(g.s.answer, "y");
  EXPECT_EQ(scr.text_color(), 7);
}

TEST_F(Flow, YesReplaysWithTheSettingsKept) {
  for (const char* yes : {"Y\r", "y\r"}) {
    SCOPED_TRACE(yes);
    ended(5, 5, 50, 1);
    host.type(yes);
    end_battle(g);
    EXPECT_EQ(g.s.game_played, 1);
    EXPECT_EQ(g.s.destroyer_sunk, 0);
  }
  // The next briefing keeps the settings; only the torpedo distance is reset.
  g.s.kill_radius = 33;
  g.s.damage_radius = 44;
  g.s.wait_factor = 7;
  g.s.uboat_color = 2;
  g.s.beginner_label = "ＯＮ"_sj;
  g.s.position_label = "表示する"_sj;
  g.s.torpedo_hit_radius = 9;
  g.s.turn = 99;
  g.s.record_count = 4;
  host.type("\r");  // first page; the keys run out in the menu
  EXPECT_EQ(run([&] { show_briefing(g); }), 3);
  EXPECT_EQ(g.s.kill_radius, 33);
  EXPECT_EQ(g.s.damage_radius, 44);
  EXPECT_EQ(g.s.wait_factor, 7);
  EXPECT_EQ(g.s.uboat_color, 2);
  EXPECT_EQ(g.s.beginner_label, "ＯＮ"_sj);
  EXPECT_EQ(g.s.position_label, "表示する"_sj);
  EXPECT_EQ(g.s.torpedo_hit_radius, 5);
  EXPECT_EQ(g.s.turn, 0);
  EXPECT_EQ(g.s.record_count, 0);
}

TEST_F(Flow, FirstBriefingAppliesTheDefaultsAndResets) {
  g.s.torpedo_heading(2, 4) = 30;
  g.s.charges_pending = g.s.hedgehog_timer = 1;
  host.type("\r");
  EXPECT_EQ(run([&] { show_briefing(g); }), 3);
  const GameState& s = g.s;
  EXPECT_EQ(s.uboat_color, 1);
  EXPECT_EQ(s.kill_radius, 20);
  EXPECT_EQ(s.damage_radius, 40);
  EXPECT_EQ(s.torpedo_hit_radius, 5);
  EXPECT_EQ(s.wait_factor, 50);
  EXPECT_EQ(s.beginner_label, "ＯＦＦ"_sj);
  EXPECT_EQ(s.position_label, "表示しない"_sj);
  EXPECT_EQ(s.torpedo_step(1), 1);
  EXPECT_EQ(s.torpedo_step(2), 1);
  EXPECT_EQ(s.torpedo_heading(2, 4), 0);
  EXPECT_EQ(s.charges_pending, 0);
  EXPECT_EQ(s.hedgehog_timer, 0);
  EXPECT_EQ(s.cursor_row, 1);
  EXPECT_EQ(s.cursor_col, 3);
  // The second page and the menu are on the screen.
  EXPECT_EQ(text_at(scr, 1, 11), "駆逐艦のデ－タ");
  EXPECT_EQ(text_at(scr, 9, 16),
            "Ｕボ－トが３０Ｍ以内にいるとソナ－の発射音と反射音が区別できない");
  EXPECT_EQ(text_at(scr, 10, 16), "ため探知不能と表示されます");
  EXPECT_EQ(text_at(scr, 24, 26), "番号を選択してください");
}

TEST_F(Flow, NoSaysGoodbyeAndEndsTheProgram) {
  for (const char* no : {"N\r", "n\r"}) {
    SCOPED_TRACE(no);
    ended(5, 5, 50, 0);
    host.type(no);
    EXPECT_EQ(run([&] { end_battle(g); }), 0);
    EXPECT_EQ(text_at(scr, 3, 20), "お疲れさまでした(^_^)");
    EXPECT_EQ(text_at(scr, 5, 20), "また遊んでやってくださいね");
    EXPECT_EQ(text_at(scr, 7, 20), "       (^.-)-☆");
    EXPECT_EQ(text_at(scr, 1), "");
    EXPECT_EQ(scr.pixel(0, 0), 7);     // the destroyer picture's stray dot
    EXPECT_EQ(scr.pixel(10, 390), 1);  // its sea
  }
}

TEST_F(Flow, MenuIgnoresOtherKeysAndHistoryReturnsToABareMenu) {
  write_file(kResultsFile, "1,2,3,4,5\r\n");
  g.s.hist_turns.create(101);
  g.s.hist_charges.create(101);
  g.s.hist_hedgehogs.create(101);
  g.s.hist_damage1.create(101);
  g.s.hist_damage2.create(101);
  host.type("\rx9");
  host.press(KeyCode::Up);
  host.type("3");
  host.type("3");  // leaves the viewer
  EXPECT_EQ(run([&] { show_briefing(g); }), 3);
  for (int r = 1; r <= 20; ++r) EXPECT_EQ(text_at(scr, r), "") << "row " << r;
  EXPECT_EQ(text_at(scr, 21, 26), "１：ゲームスタート");
  EXPECT_EQ(text_at(scr, 22, 26), "２：条件変更");
  EXPECT_EQ(text_at(scr, 23, 26), "３：過去の成績");
  EXPECT_EQ(text_at(scr, 24, 26), "番号を選択してください");
  EXPECT_EQ(g.s.key, "3");
}

TEST_F(Flow, SettingsLeadStraightIntoTheBattle) {
  host.type("\r20");  // first page, the settings screen, "0"
  EXPECT_EQ(run([&] { show_briefing(g); }), 3);
  EXPECT_EQ(text_at(scr, 5, 21), "船団がＵボ－トの攻撃をうけました ！！");
  EXPECT_EQ(text_at(scr, 9, 21), "☆ ☆ ☆  戦 闘 開 始 ！！！  ☆ ☆ ☆");
  EXPECT_EQ(host.bells, 3);
}

TEST_F(Flow, StartUpSizesTheHistoryTablesFromTheFile) {
  struct Case {
    std::string bytes;
    std::size_t upper;
  } cases[] = {{"", 100}, {"1,2,3,4,5\r\n6,7,8,9,10\r\n11,12,13,14,15\r\n\r\n", 103}};
  for (const Case& c : cases) {
    write_file(kResultsFile, c.bytes);
    host.type("\r");  // the title; the keys run out on the briefing
    EXPECT_EQ(run([&] { start_program(g); }), 3);
    EXPECT_EQ(g.s.hist_turns.upper_bound(), c.upper);
    EXPECT_EQ(g.s.hist_damage2.upper_bound(), c.upper);
    EXPECT_EQ(g.s.count, 0);
  }
}

TEST_F(Flow, MissingResultsFileIsReportedAsError53) {
  host.type("\r ");  // the title, then a key for the report
  EXPECT_EQ(run_program(scr), 1);
  bool found = false;
  for (int r = 1; r <= 25; ++r)
    found = found || text_at(scr, r) == "ファイルが見つかりません(ERR=53)";
  EXPECT_TRUE(found);
  EXPECT_FALSE(std::filesystem::exists(kResultsFile));  // start-up creates no file
}

TEST_F(Flow, ProgramExitDuringTheReportKeepsItsStatus) {
  host.type("\r");  // no key left for the report
  EXPECT_EQ(run_program(scr), 3);
}

TEST_F(Flow, ReplayRunsTheBriefingAgainAndAppendsOneLinePerBattle) {
  write_file(kResultsFile, "");
  auto quit_battle = [&] {
    host.type("\r1\r");  // briefing, "1", announcement
    for (int i = 0; i < 4; ++i) host.press(KeyCode::Down);
    host.type("\r");  // the quit row of the command menu
  };
  host.type("\r");  // title
  quit_battle();
  host.type("y\r");
  quit_battle();
  host.type("n\r");
  EXPECT_EQ(run_program(scr), 0);
  EXPECT_EQ(read_file(kResultsFile), "1,100,10,0,0\r\n1,100,10,0,0\r\n");
  EXPECT_EQ(text_at(scr, 3, 20), "お疲れさまでした(^_^)");
}

// The window closed (or a signal came) at the n-th pause of a battle that a
// torpedo ends in turn 15: up to the hit nothing is stored, as before; from
// the hit's first pause on, the line the game would have stored is stored
// before the program ends, exactly once. The hit scene has 22 pauses, the
// verdict 2 and the goodbye, after the store, 3.
TEST_F(Flow, EndedFromOutsideADecidedBattleStoresItsLineFirst) {
  struct Interrupting : FakeHost {
    int at = 0, waits = 0;
    void wait_us(std::int64_t us) override {
      FakeHost::wait_us(us);
      if (++waits == at) throw ProgramExit{0};
    }
  };
  auto play = [](Interrupting& h) {
    h.time = {12, 0, 42, 0};
    h.type("\r\r1\r" + std::string(15, '\r') + "N\r");
  };
  write_file(kResultsFile, "");
  Interrupting whole;
  play(whole);
  Screen whole_screen(whole);
  ASSERT_EQ(run_program(whole_screen), 0);
  const std::string line = read_file(kResultsFile);
  ASSERT_EQ(line, "15,100,10,0,0\r\n");

  int stored_from = 0;
  for (int n = 1; n <= whole.waits; ++n) {
    SCOPED_TRACE(n);
    write_file(kResultsFile, "");
    Interrupting cut;
    cut.at = n;
    play(cut);
    Screen screen(cut);
    EXPECT_EQ(run_program(screen), 0);
    const std::string kept = read_file(kResultsFile);
    if (kept.empty()) {
      EXPECT_EQ(stored_from, 0) << "stored at an earlier pause, not at this one";
    } else {
      EXPECT_EQ(kept, line);
      if (stored_from == 0) stored_from = n;
    }
  }
  EXPECT_EQ(whole.waits - stored_from + 1, 22 + 2 + 3);
}

// The store on the way out fails: the host hears why, and the status is 1.
TEST_F(Flow, EndedFromOutsideAFailedStoreIsReportedToTheHost) {
  struct Interrupting : FakeHost {
    bool hit = false;
    void begin_pause(const Screen& screen) override {
      hit = hit || text_at(screen, 2) == "魚雷命中！！！";
    }
    void wait_us(std::int64_t us) override {
      FakeHost::wait_us(us);
      // In the hit's scene: the file has become a directory.
      if (hit) {
        std::filesystem::remove(kResultsFile);
        std::filesystem::create_directory(kResultsFile);
        throw ProgramExit{0};
      }
    }
  } host;
  write_file(kResultsFile, "");
  host.time = {12, 0, 42, 0};
  host.type("\r\r1\r" + std::string(15, '\r'));
  Screen screen(host);
  EXPECT_EQ(run_program(screen), 1);
  EXPECT_EQ(host.not_stored, 57);
}

}  // namespace
}  // namespace escort
