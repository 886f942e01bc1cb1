// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// U-boat manoeuvring: random course, speed and depth, move, mark.
#pragma once

#include "game/game_state.h"

namespace escort {

void move_uboats(Game& g);

}  // namespace escort
