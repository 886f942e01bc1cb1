// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Torpedo outcome: a hit sinks the destroyer, a miss is announced.
#pragma once

#include "game/game_state.h"

namespace escort {

[[noreturn]] void torpedo_hit(Game& g);
void torpedo_missed(Game& g, int k);

}  // namespace escort
