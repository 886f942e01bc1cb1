// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "shell/program_flow.h"

#include <memory>
#include <stdexcept>

#include "game/battle.h"
#include "records/history_viewer.h"
#include "records/results_file.h"
#include "records/settings_screen.h"
#include "screen/colours.h"
#include "screen/text_codec.h"
#include "shell/battle_setup.h"
#include "shell/carried_game.h"
#include "shell/pictures.h"
#include "shell/turn_loop.h"

namespace escort {

namespace {

// Every screen of this part waits for Return at a "PUSH RETURN KEY" prompt.
void push_return_key(Game& g, double row, double col) {
  g.scr.locate(row, col);
  Question question;
  question.return_only = true;
  const Screen::Asking asking(g.scr, question);
  g.s.dummy = g.scr.input_text("PUSH RETURN KEY");
}

Bytes wait_for_key(Game& g) {
  Bytes k;
  do {
    k = g.scr.inkey();
  } while (k.empty());
  return k;
}

// Window and viewport over the whole screen: world coordinates are pixels.
void whole_screen_view(Game& g) {
  g.scr.set_window(0, 0, 639, 399);
  g.scr.set_view(0, 0, 639, 399, -1, -1);
}

// The main menu; returns when a battle is to begin.
void main_menu(Game& g) {
  GameState& s = g.s;
  for (;;) {
    g.print_at(21, 26, "１：ゲームスタート"_sj);
    g.print_at(22, 26, "２：条件変更"_sj);
    g.print_at(23, 26, "３：過去の成績"_sj);
    g.print_at(24, 26, "番号を選択してください"_sj);
    {
      const Screen::Asking asking(g.scr, {21, 26, 24, kTextCols});
      s.key = wait_for_key(g);
    }
    s.choice = s.key;
    if (s.choice == "1") return;
    if (s.choice == "2") settings_screen(g);
    if (s.choice == "3") show_history(g);
    // The viewer leaves its own last key ("3") in key: back to the menu.
    if (s.key == "1" || s.key == "2") return;
  }
}

void announce_battle(Game& g) {
  g.scr.clear_text();
  g.beep_three_times();
  g.print_at(5, 21, "船団がＵボ－トの攻撃をうけました ！！ "_sj);
  g.print_at(9, 21, "☆ ☆ ☆  戦 闘 開 始 ！！！  ☆ ☆ ☆"_sj);
  push_return_key(g, 24, 26);
  g.print_at(24, 26, Bytes(22, ' '));
  g.scr.set_text_color(kTextWhite);
  g.scr.clear_screen();
}

// The verdict lines of end_battle, each followed by a pause.
void show_verdict(Game& g) {
  GameState& s = g.s;
  bool sunk1 = s.uboat_hp(1) == 0, sunk2 = s.uboat_hp(2) == 0;
  auto line = [&g](double row, const Bytes& text) {
    g.print_at(row, 1, text);
    g.pause(2000);
  };
  if (sunk1 && sunk2) {
    g.print_at(1, 1, Bytes(36, ' '));
    line(1, "敵Ｕボートは２隻とも撃沈しました"_sj);
    line(2, "あなたはすばらしい艦長です(^_^)"_sj);
    line(3, "帰国後はヒーローですね(^_^)"_sj);
  } else if ((sunk1 || sunk2) && s.destroyer_sunk == 0) {
    line(1, "敵Ｕボート１隻撃沈、１隻逃走"_sj);
    line(2, "艦長！もっとよくねらってください(-_-;)"_sj);
    line(3, "逃がすとまた輸送船がやられますよ(-_-)"_sj);
  } else if (s.charges_left == 0 && s.destroyer_sunk == 0) {
    line(1, "艦長！もっとよくねらってください(-_-;)"_sj);
    line(2, "ほら、逃がしたからまた輸送船がやられましたよ(-_-;)"_sj);
    line(3, "帰国後は解任かもしれませんね(-_-;)"_sj);
  } else if (s.destroyer_sunk == 1) {
    line(1, "なにをしているのですか！ 艦長！"_sj);
    line(2, "しっかり魚雷をよけてくださいよ(-_-;)"_sj);
  }
}

[[noreturn]] void say_goodbye(Game& g) {
  whole_screen_view(g);
  g.scr.set_text_color(kTextWhite);
  g.scr.clear_screen();
  draw_destroyer_picture(g);
  g.print_at(3, 20, "お疲れさまでした(^_^)"_sj);
  g.pause(2000);
  g.print_at(5, 20, "また遊んでやってくださいね"_sj);
  g.pause(2000);
  g.print_at(7, 20, "       (^.-)-☆"_sj);
  g.pause(2000);
  g.scr.end_program();
}

void show_title(Game& g) {
  GameState& s = g.s;
  g.scr.init_screen();
  draw_title_picture(g);
  push_return_key(g, 24, 23);

  // Count the stored results; the history tables hold them and 100 more.
  for (const BattleResult& r : read_results(g.scr.host(), g.results_link)) {
    s.scratch_a = r.turns;
    s.scratch_b = r.charges;
    s.scratch_c = r.hedgehogs;
    s.scratch_d = r.damage1;
    s.scratch_e = r.damage2;
    s.count += 1;
  }
  s.count += 100;
  s.create_history(static_cast<std::size_t>(s.count));
  s.count = 0;
}

}  // namespace

namespace {

// From the title, or from a game's state put back; each pass is one game:
// show_briefing returns when the player plays again.
[[noreturn]] void play_games(Game& g, bool title, const GameByGame* games) {
  if (title) show_title(g);
  for (;;) {
    show_briefing(g);
    if (games && games->next_game) games->next_game(save_carried_game(g));
  }
}

}  // namespace

int run_program(Screen& screen, ResultsLink results_link, const GameByGame* games) {
  // The state is large (the torpedo tracks): it lives on the heap.
  auto game = std::make_unique<Game>(screen);
  game->results_link = results_link;
  const bool carried = games && !games->from.empty();
  if (carried) {
    // The screen as at the title, then what the last game handed on.
    screen.init_screen();
    if (!restore_carried_game(*game, games->from))
      throw std::invalid_argument("not the state of a game to begin again");
  }
  try {
    play_games(*game, !carried, games);
  } catch (const ProgramExit& e) {
    // Ended from outside (the window closed, a signal) in a decided battle:
    // its result first, as the game would have stored it.
    try {
      store_decided_result(*game);
    } catch (const FatalError& f) {
      screen.host().result_not_stored(f.number);
      return 1;
    } catch (const ProgramExit&) {
      // Asked again on the way out: the first status stands.
    }
    return e.status;
  } catch (const FatalError& e) {
    try {
      screen.report_fatal(e.number);
    } catch (const ProgramExit& x) {
      return x.status;
    }
    return 1;
  }
}

void start_program(Game& g) { play_games(g, true, nullptr); }

void show_briefing(Game& g) {
  GameState& s = g.s;
  s.scratch_a = s.scratch_b = s.scratch_c = s.scratch_d = s.scratch_e = 0;
  s.count = 0;
  s.record_count = 0;
  whole_screen_view(g);
  g.scr.clear_screen();
  draw_destroyer_picture(g);
  g.print_at(5, 16, "あなたは輸送船団を護衛している駆逐艦の艦長です"_sj);
  g.print_at(9, 16, "あなたの任務はＵボートを捕捉して沈めることです"_sj);
  push_return_key(g, 24, 26);

  // Second page, over the same picture. The figures are fixed texts.
  g.scr.clear_text();
  g.print_at(1, 11, "駆逐艦のデ－タ"_sj);
  g.print_at(3, 11, "速力：最大２１ノット"_sj);
  g.print_at(4, 11, "爆雷："_sj);
  g.print_at(4, 16, "半径２０Ｍ以内にＵボ－トがいれば撃沈できます"_sj);
  g.print_at(5, 16, "半径４０Ｍ以内にＵボ－トがいれば損傷を与えられます"_sj);
  g.print_at(6, 16, "速力１０ノット以下では自艦に被害が生じるので投下できません"_sj);
  g.print_at(7, 11, "ソナ－：探知範囲 ３０－４５０Ｍ"_sj);
  g.print_at(8, 16, "Ｕボ－トが４５０Ｍ以上離れていると探知範囲外と表示されます"_sj);
  g.print_at(9, 16, "Ｕボ－トが３０Ｍ以内にいるとソナ－の発射音と反射音が区別できない "_sj);
  g.print_at(10, 16, "ため探知不能と表示されます"_sj);

  apply_defaults_and_resets(s);
  main_menu(g);

  try {
    announce_battle(g);
    setup_battle(g);
    run_turn_loop(g);
  } catch (const BattleOver&) {
  }
  end_battle(g);
}

void end_battle(Game& g) {
  GameState& s = g.s;
  decide_battle(g);
  bool stored = false;
  // Any answer but Y, y, N or n shows the verdict and asks again; the result
  // is stored only the first time.
  for (;;) {
    s.sonar_blind = 0;
    s.attack_busy = 0;
    s.charges_pending = 0;
    s.charge_timer = 0;
    s.charge_fuse = 0;
    s.sunk_shown(1) = 0;
    s.sunk_shown(2) = 0;
    s.charges_out_shown = 0;
    s.hedgehogs_out_shown = 0;
    g.scr.set_text_color(kTextBlack);  // into the message box of the battle screen
    show_verdict(g);
    if (!stored) {
      store_result(g);
      stored = true;
    }
    g.scr.locate(4, 1);
    s.answer = g.scr.input_text("もう一度　やりますか(Y/N)"_sj);
    g.scr.set_text_color(kTextWhite);
    if (s.answer == "Y" || s.answer == "y") {
      s.game_played = 1;
      s.destroyer_sunk = 0;
      return;
    }
    if (s.answer == "N" || s.answer == "n") say_goodbye(g);
  }
}

}  // namespace escort
