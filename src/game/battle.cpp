// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "game/battle.h"

#include <algorithm>
#include <cmath>

namespace escort {

float bearing_between(float ax, float ay, float bx, float by) {
  const float dx = bx - ax;
  const float dy = by - ay;
  // Taken first because the divisions below need a nonzero dy; due east gives 90, due west -90,
  // coinciding points 0.
  if (dy == 0) return SGN(dx) * 90;
  // y grows southward: 100 east and 200 south gives 180 - 26 = 154.
  if (dy > 0 && dx > 0) return 180 - INT(std::atan(dx / dy) / kDegree);
  if (dy > 0) return INT(std::atan(-dx / dy) / kDegree) - 180;
  return INT(std::atan(dx / -dy) / kDegree);
}

BattleResult battle_result(const GameState& s) {
  // 3 hit points give 40; -1 gives 100, not 120.
  auto damage = [&s](int k) { return 100 - std::max(s.uboat_hp(k), 0.0f) * 20; };
  return BattleResult{s.turn, s.charges_left, s.hedgehogs_left, damage(1), damage(2)};
}

void decide_battle(Game& g) {
  // Later calls keep the first snapshot, even if g.s has changed since.
  if (!g.decided) g.decided = battle_result(g.s);
}

}  // namespace escort
