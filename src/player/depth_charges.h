// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Depth charges: drop, fuse, explosions.
#pragma once

#include "game/game_state.h"

namespace escort {

void drop_depth_charges(Game& g);
void place_depth_charges(Game& g);
void explode_depth_charges(Game& g);
void explode_charge(Game& g, int i);

}  // namespace escort
