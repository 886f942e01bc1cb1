// U-boat manoeuvring: random course, speed and depth, move, mark.
#pragma once

#include "game/game_state.h"

namespace escort {

void move_uboats(Game& g);

}  // namespace escort
