// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// What every part of the battle stands on: the sea area, the bearing between
// two points, and leaving the battle from any depth.
#pragma once

#include "game/game_state.h"
#include "screen/errors.h"

namespace escort {

// The sea area the ships stay in, metres.
inline constexpr float kSeaWest = -2770, kSeaEast = 3900;
inline constexpr float kSeaNorth = -2070, kSeaSouth = 2970;

// Holds a position inside the sea area; the heading is left alone.
inline void keep_in_sea_area(float& x, float& y) {
  if (x < kSeaWest)
    x = kSeaWest;
  else if (x > kSeaEast)
    x = kSeaEast;
  if (y < kSeaNorth)
    y = kSeaNorth;
  else if (y > kSeaSouth)
    y = kSeaSouth;
}

// Compass bearing in whole degrees from A to B; a point due south is -180.
float bearing_between(float ax, float ay, float bx, float by);

// Both U-boats are sunk.
inline bool both_uboats_sunk(const GameState& s) {
  return s.uboat_hp(1) <= 0 && s.uboat_hp(2) <= 0;
}

// The line the battle stores, from the state as it stands. Hit points fall
// below 0 only inside one charge's explosion (a damage hit on a U-boat
// already sunk, set back to 0 when that charge is done): such a U-boat
// counts as sunk, 100 per cent, as it will be when the line is stored.
BattleResult battle_result(const GameState& s);

// The battle's result is settled from here on: what it will store is taken
// now, unless it was already.
void decide_battle(Game& g);

// Enters end_battle: everything in progress is abandoned.
[[noreturn]] inline void goto_end_battle(Game&) { throw BattleOver{}; }

}  // namespace escort
