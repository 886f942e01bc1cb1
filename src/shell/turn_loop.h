// The turn loop and the bearing between two points.
#pragma once

#include "shell/game_state.h"

namespace escort {

// Runs turns until the battle ends (by BattleOver); never returns.
[[noreturn]] void run_turn_loop(Game& g);
// One turn of the loop, in its fixed order of steps.
void run_turn(Game& g);
// Compass bearing in whole degrees from A to B; a point due south is -180.
float bearing_between(float ax, float ay, float bx, float by);

}  // namespace escort
