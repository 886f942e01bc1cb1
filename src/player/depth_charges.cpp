// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "player/depth_charges.h"

#include <cmath>

#include "game/battle.h"
#include "player/uboat_damage.h"
#include "screen/colours.h"
#include "screen/text_codec.h"

namespace escort {

namespace {

// The game's single-precision pi and pi/2, both a hair below the true values.
constexpr float kPi = 3.1415904f;
constexpr float kHalfPi = 1.5707952f;

constexpr int kRingColour = kCyan;

// Where a charge enters the water: d metres from the destroyer at angle a.
void place_charge(Game& g, int i, float a, float d) {
  GameState& s = g.s;
  s.charge_x(i) = INT(std::sin(a) * d) + s.ship_x(3, 1);
  s.charge_y(i) = s.ship_y(3, 1) - INT(std::cos(a) * d);
}

}  // namespace

// Drops the marked charges and sets the fuse on the aftermath timer.
void drop_depth_charges(Game& g) {
  GameState& s = g.s;
  place_depth_charges(g);
  s.charge_fuse = INT(s.charge_depth / 15.0f) + 1.0f;
  // charge_timer is left alone: a drop during a running blackout keeps its count.
  s.charges_pending = 1;
}

// Stern 40 m astern, starboard and port 50 m abeam, from this turn's position.
void place_depth_charges(Game& g) {
  GameState& s = g.s;
  const float h = s.destroyer_heading * kDegree;
  if (s.charge_stern == 1) place_charge(g, 1, h + kPi, 40.0f);
  if (s.charge_starboard == 1) place_charge(g, 2, h + kHalfPi, 50.0f);
  if (s.charge_port == 1) place_charge(g, 3, h - kHalfPi, 50.0f);
}

// The salvo goes off: every marked charge is tested against one target.
void explode_depth_charges(Game& g) {
  GameState& s = g.s;
  s.target_boat =
      ((s.uboat_range(2) >= s.uboat_range(1) && s.uboat_hp(1) != 0) || s.uboat_hp(2) == 0) ? 1 : 2;
  const float t = s.target_boat;
  for (int i = 1; i <= 3; ++i) {
    const float dx = s.charge_x(i) - s.ship_x(t, 1);
    const float dy = s.charge_y(i) - s.ship_y(t, 1);
    const float dz = s.charge_depth - s.uboat_depth(t);
    s.charge_dist(i) = std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  g.beep_three_times();
  if (s.charge_stern == 1) explode_charge(g, 1);
  if (s.charge_starboard == 1) explode_charge(g, 2);
  if (s.charge_port == 1) explode_charge(g, 3);
  const Bytes blanks(38, ' ');
  for (int row = 1; row <= 4; ++row) g.print_at(row, 1, blanks);
  for (int k = 1; k <= 2; ++k) g.scr.draw_circle(s.ship_x(k, 1), s.ship_y(k, 1), 6.0f, kSea);
  g.pause(2000);
  s.sonar_blind = 1;
}

// One charge: its rings on the plot, then the kill, damage and miss tests.
void explode_charge(Game& g, int i) {
  GameState& s = g.s;
  Screen& scr = g.scr;
  const float t = s.target_boat;
  const float px = s.charge_x(i);
  const float py = s.charge_y(i);
  const float dist = s.charge_dist(i);

  scr.set_text_color(kTextBlack);
  g.print_at(1, 1, "ズシ～～～～ン"_sj);
  g.pause(1000);
  g.print_at(2, 1, "★★★★★  爆雷爆発！！！  ★★★★★"_sj);
  scr.set_text_color(kTextWhite);

  for (int r = 3; r <= 21; r += 3) {
    scr.draw_circle(px, py, static_cast<float>(r), kRingColour);
    g.pause(200);
  }
  g.pause(500);
  for (int r = 21; r >= 3; r -= 3) {
    scr.draw_circle(px, py, static_cast<float>(r), kSea);
    g.pause(200);
  }
  const Bytes blanks38(38, ' ');
  g.print_at(1, 1, blanks38);
  g.print_at(2, 1, blanks38);

  // Three tests on the same distance, each on its own condition. The target
  // was chosen for the whole salvo, so a later charge may hit a sunk U-boat:
  // a second kill is shown again, and a damage hit takes it to -1 until the
  // end of this charge.
  if (dist <= s.kill_radius) {
    s.uboat_hp(t) = 0;
    if (both_uboats_sunk(s)) decide_battle(g);
    show_uboat_damage(g);
    scr.set_text_color(kTextRed);
    g.print_at(1, 1, "◎◎◎◎◎  敵Ｕボート撃沈  ◎◎◎◎◎"_sj);
    scr.set_text_color(kTextWhite);
    g.pause(2000);
    g.print_at(1, 1, blanks38);
  }
  if (s.kill_radius < dist && dist <= s.damage_radius) {
    s.uboat_hp(t) -= 1;
    if (both_uboats_sunk(s)) decide_battle(g);
    show_uboat_damage(g);
    scr.set_text_color(kTextRed);
    g.print_at(
        1, 1,
        s.uboat_hp(t) == 0 ? "◎◎◎◎◎  敵Ｕボート撃沈  ◎◎◎◎◎"_sj : "○○○○○  敵Ｕボート損傷  ○○○○○"_sj);
    scr.set_text_color(kTextWhite);
    g.pause(2000);
    g.print_at(1, 1, blanks38);
  }
  scr.set_text_color(kTextBlack);
  if (dist > s.damage_radius) g.print_at(1, 1, "●●●●●  はずれました  ●●●●●"_sj);
  scr.set_text_color(kTextWhite);
  g.pause(2000);
  g.print_at(1, 1, Bytes(36, ' '));
  if (s.uboat_hp(t) < 0) s.uboat_hp(t) = 0;
}

}  // namespace escort
