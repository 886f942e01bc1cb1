// Battle set-up: the battle screen, the random start positions, the stocks.
#pragma once

#include "game/game_state.h"

namespace escort {

void setup_battle(Game& g);

}  // namespace escort
