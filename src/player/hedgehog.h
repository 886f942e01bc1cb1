// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Hedgehog: firing, impact, hit tests while the patterns sink, end of the attack.
#pragma once

#include "game/game_state.h"

namespace escort {

void fire_hedgehog(Game& g);
void hedgehog_impact(Game& g);
void hedgehog_hit_test(Game& g);
void end_hedgehog_attack(Game& g);

}  // namespace escort
