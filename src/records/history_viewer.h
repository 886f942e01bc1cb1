// The history viewer over the results file.
#pragma once

#include "game/game_state.h"

namespace escort {

void show_history(Game& g);

}  // namespace escort
