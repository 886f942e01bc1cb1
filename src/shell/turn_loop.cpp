// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "shell/turn_loop.h"

#include <cmath>

#include "display/battle_display.h"
#include "game/battle.h"
#include "player/attack_orders.h"
#include "player/depth_charges.h"
#include "player/hedgehog.h"
#include "screen/colours.h"
#include "screen/text_codec.h"
#include "shell/destroyer_step.h"
#include "uboat/manoeuvring.h"
#include "uboat/torpedoes.h"

namespace escort {

namespace {

// The part of a turn run only while an explosion or its aftermath is pending:
// the aftermath timer, the out-of-stock and sunk messages, the both-sunk end.
void explosion_block(Game& g) {
  auto& s = g.s;
  auto& scr = g.scr;
  static const Bytes kNoCharges = "★★★  爆雷が無くなりました  ★★★"_sj;
  static const Bytes kNoHedgehogs = "★★★  ヘッジホッグが無くなりました  ★★★"_sj;
  static const Bytes kNoWeapons = "★★★  攻撃兵器が無くなりました  ★★★"_sj;
  static const Bytes kSunk = "☆☆☆  敵潜##は沈没しました  ☆☆☆"_sj;
  static const Bytes kBlanks47(47, ' ');

  // The salvo goes off at its fuse; twenty turns later the blackout ends. A
  // hedgehog hit or a decoy explosion starts the timer with fuse 0, so only
  // the blackout follows.
  s.charge_timer += 1;
  if (s.charge_timer == s.charge_fuse) {
    explode_depth_charges(g);
  } else if (s.charge_timer == s.charge_fuse + 20) {
    s.sonar_blind = 0;
    s.attack_busy = 0;
    s.charges_pending = 0;
    s.charge_timer = 0;
    s.charge_fuse = 0;
  }
  // With both stocks gone this block ends the battle below, whatever it shows.
  if (s.charges_left == 0 && s.hedgehogs_left == 0) decide_battle(g);
  // The messages in black on the magenta box.
  scr.set_text_color(kTextBlack);
  if (s.charges_left == 0 && s.charges_out_shown == 0) {
    s.charges_out_shown = 1;
    g.beep_three_times();
    g.pause(2000);
    scr.clear_text();
    g.print_at(1, 1, kNoCharges);
  }
  if (s.hedgehogs_left == 0 && s.hedgehogs_out_shown == 0) {
    s.hedgehogs_out_shown = 1;
    g.beep_three_times();
    g.pause(2000);
    scr.clear_text();
    g.print_at(1, 1, kNoHedgehogs);
  }
  // Both used up: no pause, the message stays for the end of the battle.
  if (s.charges_out_shown == 1 && s.hedgehogs_out_shown == 1) {
    g.beep_three_times();
    g.print_at(1, 1, kNoWeapons);
    s.charges_out_shown = 0;
    s.hedgehogs_out_shown = 0;
    goto_end_battle(g);
  }
  for (s.boat = 1; s.boat <= 2; s.boat += 1) {
    if (s.uboat_hp(s.boat) == 0 && s.sunk_shown(s.boat) != 1) {
      s.sunk_shown(s.boat) = 1;
      g.beep_three_times();
      g.pause(2000);
      scr.locate(s.boat, 1);
      scr.print_using(kSunk, {s.boat});
      g.pause(2000);
      g.print_at(s.boat, 1, kBlanks47);
    }
  }
  scr.set_text_color(kTextWhite);
  if (s.uboat_hp(1) <= 0 && s.uboat_hp(2) <= 0) {
    g.beep_three_times();
    goto_end_battle(g);
  }
}

}  // namespace

// One turn, in the game's order; ending the battle leaves it at once.
void run_turn(Game& g) {
  auto& s = g.s;
  move_uboats(g);
  if (s.charges_pending == 1) explosion_block(g);
  draw_status_panel(g);
  // The bearing from each U-boat to the destroyer, sunk ones included.
  for (s.count = 1; s.count <= 2; s.count += 1)
    s.uboat_bearing(s.count) =
        bearing_between(s.ship_x(s.count, 1), s.ship_y(s.count, 1), s.ship_x(3, 1), s.ship_y(3, 1));
  torpedo_phase(g, 1);
  torpedo_phase(g, 2);
  destroyer_step(g);
  // Below 10 knots an ordered attack waits.
  static const Bytes kDo = "する"_sj;
  if (s.destroyer_speed >= 10 && s.chosen(3) == kDo) carry_out_attack(g);
  // The hedgehog by its timer: impact at 4, hit tests from 5 to 14, the end
  // at 15. The timer is read once, so both sides are tested even after a hit.
  if (s.hedgehog_pending == 1) s.hedgehog_timer += 1;
  const float timer = s.hedgehog_timer;
  if (timer == 4) {
    hedgehog_impact(g);
  } else if (timer >= 5 && timer <= 14) {
    if (s.hedgehog_right == 1) {
      s.hedgehog_side = 1;
      hedgehog_hit_test(g);
    }
    if (s.hedgehog_left == 1) {
      s.hedgehog_side = 2;
      hedgehog_hit_test(g);
    }
  } else if (timer == 15) {
    end_hedgehog_attack(g);
  }
}

void run_turn_loop(Game& g) {
  for (;;) run_turn(g);
}

}  // namespace escort
