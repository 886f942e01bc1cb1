// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Command menu: the menu texts, the two menus' drawing, the orders of a turn.
#pragma once

#include "game/game_state.h"

namespace escort {

// The screen column of option column c of either menu: the options stand
// six columns apart, column 2 at screen column 62.
inline float option_column(float c) { return 50 + 6 * c; }

void setup_command_menu(Game& g);
void draw_command_menu(Game& g);
void draw_weapon_menu(Game& g);
void read_orders(Game& g);
void apply_standing_orders(Game& g);

}  // namespace escort
