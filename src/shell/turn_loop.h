// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The turn loop.
#pragma once

#include "game/game_state.h"

namespace escort {

// Runs turns until the battle ends (by BattleOver); never returns.
[[noreturn]] void run_turn_loop(Game& g);
// One turn of the loop, in its fixed order of steps.
void run_turn(Game& g);

}  // namespace escort
