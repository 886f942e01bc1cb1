// The turn loop and the bearing between two points.
#pragma once

#include "shell/game_state.h"

namespace escort {

[[noreturn]] void run_turn_loop(Game& g);
float bearing_between(float ax, float ay, float bx, float by);

}  // namespace escort
