// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "player/hedgehog.h"

#include <cmath>

#include "game/battle.h"
#include "player/uboat_damage.h"
#include "screen/colours.h"
#include "screen/text_codec.h"

namespace escort {

namespace {

// The game's single-precision pi/4.
constexpr float kQuarterPi = 0.7853976f;

constexpr int kRingColour = kRed;

constexpr float kThrowRange = 200.0f;  // metres ahead of the destroyer
constexpr float kHitRange = 30.0f;     // metres, in three dimensions
constexpr float kDepthWindow = 10.0f;  // metres above or below the pattern

// The pattern's depth at the current timer: 10 m at timer 5, 100 m at 14.
float pattern_depth(const GameState& s) { return s.hedgehog_timer * 10.0f - 40.0f; }

// Both rings of every side fired, right first.
void draw_rings(Game& g, int colour) {
  GameState& s = g.s;
  for (int side = 1; side <= 2; ++side) {
    if ((side == 1 ? s.hedgehog_right : s.hedgehog_left) != 1) continue;
    g.scr.draw_circle(s.hedgehog_x(side), s.hedgehog_y(side), 28.0f, colour);
    g.scr.draw_circle(s.hedgehog_x(side), s.hedgehog_y(side), 31.0f, colour);
  }
}

void aim_side(Game& g, int side, float a) {
  GameState& s = g.s;
  s.hedgehog_x(side) = INT(std::sin(a) * kThrowRange) + s.ship_x(3, 1);
  s.hedgehog_y(side) = s.ship_y(3, 1) - INT(std::cos(a) * kThrowRange);
}

}  // namespace

// Throws the marked patterns; their impact points stay fixed from here on.
void fire_hedgehog(Game& g) {
  GameState& s = g.s;
  s.hedgehog_pending = 1;
  s.hedgehog_timer = 0;
  const float h = s.destroyer_heading * kDegree;
  if (s.hedgehog_right == 1) aim_side(g, 1, h + kQuarterPi);
  if (s.hedgehog_left == 1) aim_side(g, 2, h - kQuarterPi);
}

// Timer 4: the patterns hit the water.
void hedgehog_impact(Game& g) {
  GameState& s = g.s;
  s.hedgehog_splash = 1;
  g.scr.set_text_color(kTextBlack);
  g.print_at(1, 1, "ヘッジホッグ着弾！！！"_sj);
  g.scr.set_text_color(kTextWhite);
  draw_rings(g, kRingColour);
  g.pause(100);
  g.print_at(1, 1, Bytes(22, ' '));
}

// Timers 5 to 14: the pattern of hedgehog_side, sinking, against both U-boats.
void hedgehog_hit_test(Game& g) {
  GameState& s = g.s;
  const float side = s.hedgehog_side;
  draw_rings(g, kRingColour);
  const float depth = pattern_depth(s);
  for (int k = 1; k <= 2; ++k) {
    const float dx = s.hedgehog_x(side) - s.ship_x(k, 1);
    const float dy = s.hedgehog_y(side) - s.ship_y(k, 1);
    const float dz = depth - s.uboat_depth(k);
    s.hedgehog_dist(k, side) = std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  for (s.boat = 1; s.boat <= 2; s.boat += 1) {
    // The depth window is read from the timer each time: a hit clears the
    // timer, so nothing else can be hit in this attack.
    if (!(s.hedgehog_dist(s.boat, side) <= kHitRange &&
          std::fabs(s.uboat_depth(s.boat) - pattern_depth(s)) <= kDepthWindow))
      continue;
    g.beep_three_times();
    g.scr.set_text_color(kTextRed);
    g.print_at(s.boat, 1, "☆☆☆  ヘッジホッグ命中  ！！！  ☆☆☆"_sj);
    g.scr.set_text_color(kTextWhite);
    g.pause(2000);
    g.print_at(s.boat, 1, Bytes(40, ' '));
    s.uboat_hp(s.boat) -= 4;
    s.hedgehog_hit = 1;
    end_hedgehog_attack(g);
    if (s.uboat_hp(s.boat) < 0) s.uboat_hp(s.boat) = 0;
    if (both_uboats_sunk(s)) decide_battle(g);
    s.target_boat = s.boat;
    show_uboat_damage(g);
    // The 20-turn blackout on the depth charges' aftermath timer, fuse 0.
    s.sonar_blind = 1;
    s.attack_busy = 1;
    s.charge_timer = 0;
    s.charge_fuse = 0;
    s.charges_pending = 1;
  }
  for (s.boat = 1; s.boat <= 2; s.boat += 1) {
    if (s.uboat_hp(s.boat) != 0 || s.sunk_shown(s.boat) == 1) continue;
    s.sunk_shown(s.boat) = 1;
    g.scr.set_text_color(kTextRed);
    g.scr.locate(s.boat, 1);
    g.scr.print_using("☆☆☆  敵潜##は沈没しました  ☆☆☆"_sj, {s.boat});
    g.scr.set_text_color(kTextWhite);
    g.beep_three_times();
    g.pause(2000);
    g.print_at(s.boat, 1, Bytes(36, ' '));
    s.attack_busy = 0;
    s.hedgehog_pending = 0;
    s.hedgehog_timer = 0;
  }
  s.hedgehog_splash = 0;
  if (s.uboat_hp(1) == 0 && s.uboat_hp(2) == 0) goto_end_battle(g);
}

// Timer 15, or right after a hit: the miss message unless something was hit,
// the rings erased and the attack state cleared.
void end_hedgehog_attack(Game& g) {
  GameState& s = g.s;
  g.scr.set_text_color(kTextBlack);
  if (s.hedgehog_hit == 0) {
    g.print_at(1, 1, "ヘッジホッグははずれました"_sj);
    g.pause(2000);
    g.print_at(1, 1, Bytes(26, ' '));
  }
  draw_rings(g, kSea);
  s.attack_busy = 0;
  s.hedgehog_pending = 0;
  s.hedgehog_timer = 0;
  s.hedgehog_splash = 0;
  s.hedgehog_hit = 0;
  g.scr.set_text_color(kTextWhite);
}

}  // namespace escort
