// The scene inside a struck U-boat.
#pragma once

#include "shell/game_state.h"

namespace escort {

void show_uboat_damage(Game& g);

}  // namespace escort
