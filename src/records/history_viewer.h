// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The history viewer over the results file.
#pragma once

#include "game/game_state.h"

namespace escort {

void show_history(Game& g);

}  // namespace escort
