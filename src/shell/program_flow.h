// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Program flow: start-up, briefing, main menu, battle announcement, end of battle.
#pragma once

#include <functional>
#include <string>

#include "game/game_state.h"

namespace escort {

// A run that a host keeps game by game (carried_game.h): next_game is told,
// each time the player plays again, the state the next game begins from;
// a run given such a state in from begins at that game's briefing instead
// of the title.
struct GameByGame {
  std::function<void(const std::string& carried)> next_game;
  std::string from;
};

// The whole program on this screen; its exit status. `results_link`: may
// KIROKU.DAT be a link (the current directory's) or not (the player's data
// folder's). A from that is not a carried state throws
// std::invalid_argument before anything is shown.
int run_program(Screen& screen, ResultsLink results_link = ResultsLink::kFollowed,
                const GameByGame* games = nullptr);
void start_program(Game& g);
void show_briefing(Game& g);
void end_battle(Game& g);

}  // namespace escort
