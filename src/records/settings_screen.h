// The settings screen.
#pragma once

#include "shell/game_state.h"

namespace escort {

void settings_screen(Game& g);

}  // namespace escort
