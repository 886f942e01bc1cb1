// Program flow: start-up, briefing, main menu, battle announcement, end of battle.
#pragma once

#include "shell/game_state.h"

namespace escort {

int run_program(Screen& screen);
void start_program(Game& g);
void show_briefing(Game& g);
void end_battle(Game& g);
[[noreturn]] void goto_end_battle(Game& g);

}  // namespace escort
