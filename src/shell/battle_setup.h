// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Battle set-up: the battle screen, the random start positions, the stocks.
#pragma once

#include "game/game_state.h"

namespace escort {

// What the briefing sets before the main menu: the five settings' defaults
// while no battle has ended (game_played 0; afterwards they keep the
// player's values, but for the torpedo hit distance), and every battle's
// resets (turn, timers, torpedoes, the menu's cursor). The one home of these
// values for the game, its tests and the benchmarks.
void apply_defaults_and_resets(GameState& s);

void setup_battle(Game& g);

}  // namespace escort
