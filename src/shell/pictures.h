// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The title picture and the destroyer picture, drawn from built-in lists.
#pragma once

#include <array>
#include <cstdint>

#include "game/game_state.h"

namespace escort {

// A line (x1, y1, x2, y2), a box's opposite corners, each list ended by zeros.
extern const std::array<std::array<std::int16_t, 4>, 82> destroyer_lines;
extern const std::array<std::array<std::int16_t, 4>, 13> destroyer_boxes;
// Seeds (x, y) of the white fills and the patterned fills, ended by zeros.
extern const std::array<std::array<std::int16_t, 2>, 10> destroyer_paints;
extern const std::array<std::array<std::int16_t, 2>, 19> destroyer_tiles;
// Centres of the small circles of the title lettering.
extern const std::array<std::array<std::int16_t, 2>, 474> title_dots;

void draw_title_picture(Game& g);
void draw_destroyer_picture(Game& g);

}  // namespace escort
