// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "records/history_viewer.h"

#include "records/results_file.h"
#include "screen/text_codec.h"

namespace escort {

namespace {

// Reads the whole file into the history tables from index 1. The tables are
// sized from the file each time, so a run that stores more than the 100
// results start-up left room for still shows them all.
void load_history(Game& g) {
  GameState& s = g.s;
  std::vector<BattleResult> records = read_results(g.scr.host(), g.results_link);
  if (!s.hist_turns.created() || s.hist_turns.upper_bound() < records.size())
    s.create_history(records.size() + 100);
  s.record_count = 0;
  for (const BattleResult& r : records) {
    s.record_count += 1;
    s.hist_turns(s.record_count) = r.turns;
    s.hist_charges(s.record_count) = r.charges;
    s.hist_hedgehogs(s.record_count) = r.hedgehogs;
    s.hist_damage1(s.record_count) = r.damage1;
    s.hist_damage2(s.record_count) = r.damage2;
  }
}

}  // namespace

// Pages through the stored results, nineteen to a page; left only with "3",
// which stays in key for the main menu.
void show_history(Game& g) {
  GameState& s = g.s;
  Screen& scr = g.scr;
  scr.clear_text();
  load_history(g);
  s.history_page = 0;
  s.history_last_page = INT(s.record_count / 19);

  for (;;) {
    scr.clear_text();
    for (s.count = 1; s.count <= 19; s.count += 1) {
      s.history_index = 19 * s.history_page + s.count;
      if (s.history_index > s.record_count) break;
      scr.locate(s.count + 1, 1);
      scr.print_number(s.hist_turns(s.history_index), Ending::NextZone);
      scr.print_number(s.hist_charges(s.history_index), Ending::NextZone);
      scr.print_number(s.hist_hedgehogs(s.history_index), Ending::NextZone);
      scr.print_number(s.hist_damage1(s.history_index), Ending::NextZone);
      scr.print_number(s.hist_damage2(s.history_index), Ending::NewLine);
    }
    g.print_at(1, 1, "所要回数　　爆雷残数　　ﾍｯｼﾞﾎｯｸﾞ残数    Uﾎﾞｰﾄ１損傷　　Uﾎﾞｰﾄ２損傷"_sj);
    g.print_at(21, 26, "１：前画面"_sj);
    g.print_at(22, 26, "２：次画面"_sj);
    g.print_at(23, 26, "３：終了"_sj);
    g.print_at(24, 26, "番号を選択してください"_sj);

    {
      const Screen::Asking asking(scr, {21, 26, 24, kTextCols});
      do {
        s.key = scr.inkey();
      } while (s.key.empty());
    }
    s.history_choice = s.key;

    if (s.key == "1") {
      s.history_page -= 1;
      if (s.history_page < 0) s.history_page = 0;
    }
    if (s.key == "2") {
      s.history_page += 1;
      if (s.history_page > s.history_last_page) s.history_page = s.history_last_page;
    }
    if (s.key == "3") {
      s.record_count = 0;
      s.count = 0;
      s.history_page = 0;
      s.history_last_page = 0;
      scr.clear_text();
      return;
    }
  }
}

}  // namespace escort
