// The history viewer over the results file.
#pragma once

#include "shell/game_state.h"

namespace escort {

void show_history(Game& g);

}  // namespace escort
