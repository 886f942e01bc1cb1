// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Torpedo attack and run, and the destroyer's hull points and decoy.
#pragma once

#include "game/game_state.h"

namespace escort {

void torpedo_phase(Game& g, int k);
void launch_salvo(Game& g, int k);
void run_salvo(Game& g, int k);
void update_hull_points(Game& g);

}  // namespace escort
