// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The destroyer's step of a turn: the turn count, the orders, the move.
#pragma once

#include "game/game_state.h"

namespace escort {

void destroyer_step(Game& g);

}  // namespace escort
