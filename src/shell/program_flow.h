// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Program flow: start-up, briefing, main menu, battle announcement, end of battle.
#pragma once

#include "game/game_state.h"

namespace escort {

// The whole program on this screen; its exit status. `results_link`: may
// KIROKU.DAT be a link (the current directory's) or not (the player's data
// folder's).
int run_program(Screen& screen, ResultsLink results_link = ResultsLink::kFollowed);
void start_program(Game& g);
void show_briefing(Game& g);
void end_battle(Game& g);

}  // namespace escort
