// Program flow: start-up, briefing, main menu, battle announcement, end of battle.
#pragma once

#include "game/game_state.h"

namespace escort {

int run_program(Screen& screen);
void start_program(Game& g);
void show_briefing(Game& g);
void end_battle(Game& g);

}  // namespace escort
