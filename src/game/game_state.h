// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The one record of all program state. Every field is zero or empty when the
// program starts; numbers are single precision unless typed otherwise; tables
// carry their stated upper bounds and check every index (error 9).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "screen/numeric.h"
#include "screen/screen.h"

namespace escort {

struct GameState {
  // --- Program level ----------------------------------------------------
  float game_played = 0;
  float record_count = 0;
  DynTable<float> hist_turns, hist_charges, hist_hedgehogs, hist_damage1, hist_damage2;
  // The five history tables, all zero, with indices 0..hi.
  void create_history(std::size_t hi) {
    hist_turns.create(hi);
    hist_charges.create(hi);
    hist_hedgehogs.create(hi);
    hist_damage1.create(hi);
    hist_damage2.create(hi);
  }
  float count = 0, count2 = 0, count3 = 0;
  float scratch_a = 0, scratch_b = 0, scratch_c = 0, scratch_d = 0, scratch_e = 0;
  Bytes key, choice, dummy, answer;

  // --- Settings ---------------------------------------------------------
  float uboat_color = 0;
  float kill_radius = 0;
  float damage_radius = 0;
  float torpedo_hit_radius = 0;
  std::int32_t wait_factor = 0;
  Bytes beginner_label;
  Bytes position_label;

  // --- Ships: k = 1, 2 U-boats, 3 destroyer; t = 1 now, 2..10 the track ---
  Table2<float, 3, 10> ship_x, ship_y;
  // Destroyer symbol corner i (1..5); column 1 computed, column 2 as drawn.
  Table2<float, 5, 2> outline_x, outline_y;

  // --- Destroyer --------------------------------------------------------
  float destroyer_heading = 0;
  float destroyer_speed = 0;
  float charges_left = 0;
  float hedgehogs_left = 0;
  float destroyer_sunk = 0;

  // --- U-boats (index 1, 2) -----------------------------------------------
  Table<float, 2> uboat_hp, uboat_depth, uboat_heading, uboat_speed;
  Table<float, 2> uboat_range, uboat_bearing, sunk_shown;
  Table<float, 2> depth_rate;  // kept from battle to battle
  float boat = 0;
  float target_boat = 0;

  // --- Turn and attack state ----------------------------------------------
  float turn = 0;
  float sonar_blind = 0;
  float attack_busy = 0;
  float defense_active = 0;
  float charges_pending = 0;
  float charge_timer = 0;
  float charge_fuse = 0;
  float hedgehog_pending = 0;
  float hedgehog_timer = 0;
  float hedgehog_right = 0, hedgehog_left = 0;
  float hedgehog_side = 0;
  float charges_out_shown = 0, hedgehogs_out_shown = 0;
  float charge_depth = 0;
  float charge_stern = 0, charge_starboard = 0, charge_port = 0;

  // --- Torpedoes: per U-boat k = 1, 2; slot t = n (U-boat 1), n + 4 (2) ----
  Table<float, 2> torpedo_step, torpedo_fired, torpedo_end_step;
  Table2<float, 10, 4> torpedo_heading;
  Table2<float, 2, 4> torpedo_recede;
  Table2<std::int16_t, 2, 4> torpedo_out;
  Table<std::int16_t, 10> salvo_size;
  Table2<float, 8, 100> torpedo_x, torpedo_y, torpedo_range;
  float slot = 0;
  Table<float, 11> hull_x, hull_y;
  float decoy_x = 0, decoy_y = 0;
  float decoy_drawn_x = 0, decoy_drawn_y = 0;

  // --- Command menu and plot ----------------------------------------------
  Table2<Bytes, 10, 4> menu;
  Table<Bytes, 10> chosen;
  Table<float, 5> order_col;
  float cursor_row = 0, cursor_col = 0;
  float orders_confirmed = 0;
  Bytes menu_key;
  float plot_x1 = 0, plot_y1 = 0, plot_x2 = 0, plot_y2 = 0;
  float plot_page_x = 0, plot_page_y = 0;

  // --- Weapon menu ------------------------------------------------------
  float charges_ordered = 0, hedgehogs_ordered = 0;
  float weapon_row = 0, weapon_col = 0;
  Table<float, 9> weapon_order_col;
  float weapon_confirmed = 0;
  Bytes weapon_key;

  // --- Depth charges: slot 1 stern, 2 starboard, 3 port --------------------
  Table<float, 3> charge_x, charge_y, charge_dist;

  // --- Hedgehog: side 1 right, 2 left -------------------------------------
  Table<float, 2> hedgehog_x, hedgehog_y;
  Table2<float, 2, 2> hedgehog_dist;  // (U-boat, side)
  float hedgehog_splash = 0;
  float hedgehog_hit = 0;

  // --- Settings screen --------------------------------------------------
  float settings_mode = 0;
  Bytes settings_key, settings_answer;

  // --- History viewer ---------------------------------------------------
  float history_page = 0, history_last_page = 0, history_index = 0;
  Bytes history_choice;

  // --- Pictures ---------------------------------------------------------
  Bytes destroyer_pattern;
};

// The five values of a battle's line in the results file, as the game
// stores them and as it reads them back.
struct BattleResult {
  float turns = 0, charges = 0, hedgehogs = 0, damage1 = 0, damage2 = 0;
};

// Whether KIROKU.DAT may be a link to the file: in the current directory it
// may, as it always could; in the player's own data folder it is opened only
// as itself, never through a link that another may have put there.
enum class ResultsLink { kFollowed, kRefused };

// The game context every routine works on: the state and the screen, both
// living for the whole run.
struct Game {
  GameState s;
  Screen& scr;
  // Set from the moment nothing the player can still do changes what the
  // battle will store, until it is stored: a program made to end meanwhile
  // (window closed, signal) stores it first.
  std::optional<BattleResult> decided;
  ResultsLink results_link = ResultsLink::kFollowed;

  explicit Game(Screen& screen) : scr(screen) {}

  // pause(k) with the game's pause coefficient.
  void pause(int k) { scr.pause(k, s.wait_factor); }
  // Three beeps in a row: the game's alarm.
  void beep_three_times() {
    for (int i = 0; i < 3; ++i) scr.beep();
  }
  // locate(r, c) then print_line(text): printing a text at row r, column c.
  void print_at(double row, double col, std::string_view text) {
    scr.locate(row, col);
    scr.print_line(text);
  }
};

}  // namespace escort
