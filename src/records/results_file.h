// The results file KIROKU.DAT: appending a result and the reading rule.
#pragma once

#include "shell/game_state.h"

namespace escort {

void store_result(Game& g);

}  // namespace escort
