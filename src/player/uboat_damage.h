// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The scene inside a struck U-boat.
#pragma once

#include "game/game_state.h"

namespace escort {

void show_uboat_damage(Game& g);

}  // namespace escort
