// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The settings screen.
#pragma once

#include "game/game_state.h"

namespace escort {

void settings_screen(Game& g);

}  // namespace escort
