// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "uboat/torpedoes.h"

#include <array>
#include <cmath>
#include <string>

#include "game/battle.h"
#include "screen/colours.h"
#include "screen/text_codec.h"
#include "uboat/torpedo_outcome.h"

namespace escort {

namespace {

constexpr int kDecoyMark = kMagenta;
constexpr int kTrack = kGreen;     // torpedo tracks and heads
constexpr int kExplosion = kCyan;  // the decoy's explosion
constexpr float kHeadRadius = 3;
constexpr float kDecoyRadius = 5;
constexpr float kTorpedoRun = 40;  // metres per turn
constexpr float kMaxTurn = 15;     // degrees a single torpedo may turn per step
constexpr float kLastStep = 60;    // a run computes at most the points 2..59

// Torpedo n of U-boat k lives in slot n (U-boat 1) or n + 4 (U-boat 2).
int slot_of(int k, int n) { return k == 1 ? n : n + 4; }

float distance_floored(float ax, float ay, float bx, float by) {
  float dx = ax - bx;
  float dy = ay - by;
  return INT(std::sqrt(dx * dx + dy * dy));
}

// One torpedo's working values of a run step: its six path points, their 66
// distances to the hull points, and whether the decoy caught it.
struct PathTest {
  std::array<float, 7> px{}, py{};
  std::array<float, 67> d{};  // d(j), j = 11 * (i - 1) + h
  bool caught = false;
};

// The decoy blows up where it is towed: rings grow, then are wiped out again.
void explode_decoy(Game& g) {
  GameState& s = g.s;
  for (float r = 3; r <= 21; r += 2) {
    g.scr.draw_circle(s.decoy_x, s.decoy_y, r, kExplosion);
    g.pause(200);
  }
  g.pause(500);
  for (float r = 21; r >= 3; r -= 2) {
    g.scr.draw_circle(s.decoy_x, s.decoy_y, r, kSea);
    g.pause(200);
  }
  // The aftermath of an explosion with fuse 0: sonar blind and no attack for
  // twenty turns. Charges still sinking lose their fuse and never go off.
  s.sonar_blind = 1;
  s.attack_busy = 1;
  s.charge_timer = 0;
  s.charge_fuse = 0;
  s.charges_pending = 1;
}

}  // namespace

// The torpedo step of a turn for U-boat k: fire when the destroyer is in
// reach, end a run that has gone on too long, advance a running salvo.
void torpedo_phase(Game& g, int k) {
  GameState& s = g.s;
  // The plain difference, not reduced to +-180: heading 179 does not see a
  // destroyer at bearing -179.
  if (s.uboat_hp(k) != 0 && s.uboat_range(k) >= 250 && s.uboat_range(k) <= 2200 &&
      std::fabs(s.uboat_bearing(k) - s.uboat_heading(k)) <= 30 && s.torpedo_fired(k) == 0) {
    launch_salvo(g, k);
  }
  if (s.torpedo_step(k) == kLastStep) {
    s.torpedo_end_step(k) = kLastStep - 1;
    torpedo_missed(g, k);
  }
  if (s.torpedo_step(k) >= 2) run_salvo(g, k);
}

// Fires a salvo of one to four torpedoes from U-boat k's position.
void launch_salvo(Game& g, int k) {
  GameState& s = g.s;
  g.beep_three_times();
  s.torpedo_fired(k) = 1;
  s.torpedo_step(k) += 1;
  float r = INT(g.scr.rnd() * 10);
  for (int n = 1; n <= 4; ++n) {
    s.slot = slot_of(k, n);
    for (int p = 1; p <= 30; ++p) s.torpedo_range(s.slot, p) = 0;
    s.torpedo_recede(k, n) = 0;
    s.torpedo_out(k, n) = 0;
  }
  s.torpedo_end_step(k) = 0;

  // Torpedoes beyond the salvo's size are out of play from the start.
  if (r <= 3) {
    s.salvo_size(k) = 1;
    s.torpedo_out(k, 2) = s.torpedo_out(k, 3) = s.torpedo_out(k, 4) = 1;
  } else if (r == 4) {
    s.salvo_size(k) = 2;
    s.torpedo_out(k, 3) = s.torpedo_out(k, 4) = 1;
  } else if (r <= 6) {
    s.salvo_size(k) = 3;
    s.torpedo_out(k, 4) = 1;
  } else {
    s.salvo_size(k) = 4;
  }

  g.scr.set_text_color(kTextBlack);
  g.print_at(1, 1, "★★★　Ｕボ－ト魚雷発射  ！！！　★★★"_sj);
  g.pause(300);
  g.print_at(3, 1, "★★★　魚雷接近　！！！  ★★★"_sj);
  g.scr.set_text_color(kTextWhite);
  g.pause(300);
  g.print_at(1, 1, std::string(40, ' '));
  g.print_at(3, 1, std::string(32, ' '));

  for (int n = 1; n <= s.salvo_size(k); ++n) {
    s.slot = slot_of(k, n);
    s.torpedo_x(s.slot, 1) = s.ship_x(k, 1);
    s.torpedo_y(s.slot, 1) = s.ship_y(k, 1);
  }
  // The fan is lopsided on purpose: the fourth torpedo goes to +40, not -40.
  float h = s.uboat_heading(k);
  s.torpedo_heading(k, 1) = h;
  s.torpedo_heading(k, 2) = h - 20;
  s.torpedo_heading(k, 3) = h + 20;
  s.torpedo_heading(k, 4) = h + 40;
  for (int n = 1; n <= s.salvo_size(k); ++n) {
    s.slot = slot_of(k, n);
    s.torpedo_range(s.slot, 1) = s.uboat_range(k);
  }
}

// Advances U-boat k's salvo by one step and tests it against the decoy and
// the hull.
void run_salvo(Game& g, int k) {
  GameState& s = g.s;
  const float step = s.torpedo_step(k);
  const float prev = step - 1;
  const int size = s.salvo_size(k);

  g.scr.set_text_color(kTextBlack);
  g.print_at(1, 1, "★★★　魚雷接近　！！！  ★★★"_sj);
  g.scr.set_text_color(kTextWhite);
  g.pause(300);
  g.print_at(1, 1, std::string(32, ' '));

  if (size == 1) {
    const int t1 = slot_of(k, 1);
    float p = s.torpedo_heading(k, 1);
    // Drawn in every step of a single-torpedo run, decoy or not.
    float q = g.scr.rnd();
    float aim_x = s.ship_x(3, 1);
    float aim_y = s.ship_y(3, 1);
    if (s.defense_active == 1 && q > (s.destroyer_speed - 9) / 12) {
      aim_x = s.decoy_x;
      aim_y = s.decoy_y;
    }
    float heading = bearing_between(s.torpedo_x(t1, prev), s.torpedo_y(t1, prev), aim_x, aim_y);
    // No wrapping at +-180: from 170 a target at -175 turns the torpedo to 155.
    if (heading < p - kMaxTurn) {
      heading = p - kMaxTurn;
    } else if (heading > p + kMaxTurn) {
      heading = p + kMaxTurn;
    }
    s.torpedo_heading(k, 1) = heading;
  }

  Table<PathTest, 4> path;
  for (int n = 1; n <= size; ++n) {
    s.slot = slot_of(k, n);
    const float t = s.slot;
    const float a = s.torpedo_heading(k, n) * kDegree;
    s.torpedo_x(t, step) = s.torpedo_x(t, prev) + INT(std::sin(a) * kTorpedoRun);
    s.torpedo_y(t, step) = s.torpedo_y(t, prev) - INT(std::cos(a) * kTorpedoRun);
    // Point 6 is the new position; the previous one is not a path point.
    for (int i = 1; i <= 6; ++i) {
      const float fi = static_cast<float>(i);
      path(n).px[i] = (s.torpedo_x(t, step) * fi) / 6 + (s.torpedo_x(t, prev) * (6 - fi)) / 6;
      path(n).py[i] = (s.torpedo_y(t, step) * fi) / 6 + (s.torpedo_y(t, prev) * (6 - fi)) / 6;
    }
  }

  for (int n = 1; n <= size; ++n) {
    s.slot = slot_of(k, n);
    const float t = s.slot;
    const float x = s.torpedo_x(t, step), y = s.torpedo_y(t, step);
    const float x0 = s.torpedo_x(t, prev), y0 = s.torpedo_y(t, prev);
    g.scr.draw_circle(x, y, kHeadRadius, kTrack);
    g.scr.draw_line(x, y, x0, y0, kTrack);
    g.scr.draw_circle(x0, y0, kHeadRadius, kSea);
    s.torpedo_range(t, step) = distance_floored(s.ship_x(3, 1), s.ship_y(3, 1), x, y);
    PathTest& pt = path(n);
    for (int i = 1; i <= 6; ++i) {
      for (int h = 1; h <= 11; ++h) {
        pt.d[11 * (i - 1) + h] = distance_floored(s.hull_x(h), s.hull_y(h), pt.px[i], pt.py[i]);
      }
    }
    if (s.defense_active == 1 && size == 1) {
      for (int i = 1; i <= 6; ++i) {
        if (distance_floored(s.decoy_x, s.decoy_y, pt.px[i], pt.py[i]) <=
            2 * s.torpedo_hit_radius) {
          pt.caught = true;
        }
      }
    }
  }

  for (int n = 1; n <= size; ++n) {
    s.slot = slot_of(k, n);
    const float t = s.slot;
    PathTest& pt = path(n);
    if (pt.caught) {
      s.torpedo_out(k, n) = 1;
      s.defense_active = 0;
      pt.caught = false;
      explode_decoy(g);
    }
    // Tested even when out of play, and right after the decoy went off.
    for (int j = 1; j <= 66; ++j) {
      const float limit = j % 11 == 0 ? s.torpedo_hit_radius / 2 : s.torpedo_hit_radius;
      if (pt.d[j] <= limit) torpedo_hit(g);
    }
    // Cumulative: closing in again does not undo a recede.
    if (s.torpedo_range(t, prev) < s.torpedo_range(t, step)) s.torpedo_recede(k, n) += 1;
    if (s.torpedo_recede(k, n) >= 10) s.torpedo_out(k, n) = 1;
  }

  if (s.torpedo_out(k, 1) == 1 && s.torpedo_out(k, 2) == 1 && s.torpedo_out(k, 3) == 1 &&
      s.torpedo_out(k, 4) == 1) {
    s.torpedo_end_step(k) = step;
    torpedo_missed(g, k);
  }
  if (s.torpedo_step(k) != 1) s.torpedo_step(k) += 1;
}

// The decoy point and mark, and the eleven hull points along the destroyer's
// centre line from about 20 m astern to about 30 m ahead.
void update_hull_points(Game& g) {
  GameState& s = g.s;
  const float cx = s.ship_x(3, 1), cy = s.ship_y(3, 1);
  const float ax = s.outline_x(3, 1), ay = s.outline_y(3, 1);
  const float bx = s.outline_x(4, 1), by = s.outline_y(4, 1);
  if (s.defense_active == 1) {
    // Three times as far behind the centre as the middle of the stern.
    s.decoy_x = ((ax + bx) * 3) / 2 - cx * 2;
    s.decoy_y = ((ay + by) * 3) / 2 - cy * 2;
    g.scr.draw_circle(s.decoy_drawn_x, s.decoy_drawn_y, kDecoyRadius, kSea);
    g.scr.draw_circle(s.decoy_x, s.decoy_y, kDecoyRadius, kDecoyMark);
    s.decoy_drawn_x = s.decoy_x;
    s.decoy_drawn_y = s.decoy_y;
  }
  const float ex = cx / 5 - (ax + bx) / 10;
  const float ey = cy / 5 - (ay + by) / 10;
  for (int h = 1; h <= 11; ++h) {
    const float fh = static_cast<float>(h);
    s.hull_x(h) = (fh - 5) * ex + cx;
    s.hull_y(h) = (fh - 5) * ey + cy;
  }
}

}  // namespace escort
