// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Attack orders: the weapon menu and the weapon stock.
#pragma once

#include "game/game_state.h"

namespace escort {

void carry_out_attack(Game& g);
void read_attack_order(Game& g);

}  // namespace escort
