// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "records/settings_screen.h"

#include "screen/colours.h"
#include "screen/text_codec.h"

namespace escort {

// Five settings before a battle; left only with "0", which starts it. The
// list on entry shows the defaults until a battle has ended, and values
// changed here are not shown in it until the next opening.
void settings_screen(Game& g) {
  GameState& s = g.s;
  Screen& scr = g.scr;
  scr.clear_text();
  // Two outlines one pixel apart make a border two pixels thick, and the fill starts one pixel
  // further in so that it leaves both standing.
  scr.draw_box(100, 30, 550, 390, kGreen);
  scr.draw_box(101, 31, 549, 389, kGreen);
  scr.fill_box(102, 32, 548, 388, kBlue);

  s.settings_mode = s.game_played;
  if (s.settings_mode == 0) {
    g.print_at(5, 17, "１：敵潜の位置表示（初期設定は「表示しない」）"_sj);
    g.print_at(7, 17, "２：爆雷の撃沈範囲（初期設定は２０ｍ）"_sj);
    g.print_at(9, 17, "３：爆雷の有効範囲（初期設定は４０ｍ）"_sj);
    g.print_at(11, 17, "４：待機時間係数（初期設定は５０）"_sj);
    g.print_at(13, 17, "５：初心者モード（初期設定はＯＦＦ）"_sj);
  } else {
    scr.locate(5, 17);
    // The field from "&" to "&" is 10 bytes wide, just what the longer label 表示しない takes at two
    // bytes a character.
    scr.print_using("１：敵潜の位置表示（現在：&        &）"_sj, {s.position_label});
    scr.locate(7, 17);
    scr.print_using("２：爆雷の撃沈範囲（現在：### ｍ）"_sj, {s.kill_radius});
    scr.locate(9, 17);
    scr.print_using("３：爆雷の有効範囲（現在：### ｍ）"_sj, {s.damage_radius});
    scr.locate(11, 17);
    scr.print_using("４：待機時間係数（現在：########）"_sj, {static_cast<double>(s.wait_factor)});
    scr.locate(13, 17);
    scr.print_using("５：初心者モード（現在：&         &）"_sj, {s.beginner_label});
  }
  g.print_at(15, 17, "０：ゲームスタート"_sj);

  for (;;) {
    g.print_at(19, 17, Bytes(29, ' '));
    g.print_at(19, 17, "番号を選択してください"_sj);
    // An empty string means no key yet, so the poll repeats until one arrives.
    do {
      s.settings_key = scr.inkey();
    } while (s.settings_key.empty());

    const Bytes& k = s.settings_key;
    if (k == "1") {
      scr.locate(21, 17);
      s.settings_answer = scr.input_text("敵潜の位置を表示しますか(Y/N)"_sj);
      // Any other answer, an empty one included, changes neither colour nor label.
      if (s.settings_answer == "Y" || s.settings_answer == "y") {
        // Colour and label change together, as the list shows only the label. 2 is the number of
        // kRed and 1 that of kSea, the plot's background.
        s.uboat_color = 2;
        s.position_label = "表示する"_sj;
      } else if (s.settings_answer == "N" || s.settings_answer == "n") {
        s.uboat_color = 1;
        s.position_label = "表示しない"_sj;
      }
    } else if (k == "2") {
      // The present value goes on row 22 first; the cursor then returns to row 21, where the
      // question is asked.
      scr.locate(22, 25);
      scr.print_using("（現在：### ｍ）"_sj, {s.kill_radius});
      scr.locate(21, 17);
      s.kill_radius = static_cast<float>(
          scr.input_number("爆雷の撃沈範囲を設定してください"_sj, NumberKind::Single));
    } else if (k == "3") {
      scr.locate(22, 25);
      scr.print_using("（現在：### ｍ）"_sj, {s.damage_radius});
      scr.locate(21, 17);
      s.damage_radius = static_cast<float>(
          scr.input_number("爆雷の有効範囲を設定してください"_sj, NumberKind::Single));
    } else if (k == "4") {
      scr.locate(22, 25);
      scr.print_using("（現在：########）"_sj, {static_cast<double>(s.wait_factor)});
      scr.locate(21, 17);
      s.wait_factor = to_int32(
          scr.input_number("待機時間係数を入力してください(1以上の整数)"_sj, NumberKind::Int32));
    } else if (k == "5") {
      scr.locate(21, 17);
      s.settings_answer = scr.input_text("初心者モードをＯＮにしますか(Y/N)"_sj);
      if (s.settings_answer == "Y" || s.settings_answer == "y") {
        // Either answer also overwrites choice 1: ＯＦＦ hides a position that was set to show.
        // Choice 1 leaves this label alone, so ＯＮ followed by 1 and N keeps ＯＮ with the position
        // hidden.
        s.beginner_label = "ＯＮ"_sj;
        s.uboat_color = 2;
        s.position_label = "表示する"_sj;
      } else if (s.settings_answer == "N" || s.settings_answer == "n") {
        s.beginner_label = "ＯＦＦ"_sj;
        s.uboat_color = 1;
        s.position_label = "表示しない"_sj;
      }
    } else if (k == "0") {
      // Nothing is left to save here, since each answer went into the game state when it was
      // given.
      return;
    }
    // Wipes question and answer before the next choice, after unknown keys too. The longest
    // question takes 43 of the 51 columns.
    g.print_at(21, 17, Bytes(51, ' '));
    g.print_at(22, 17, Bytes(40, ' '));
  }
}

}  // namespace escort
