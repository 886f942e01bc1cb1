// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// What one game hands the next when the player plays again: the settings,
// the random numbers, the U-boats' dive rates and everything else the state
// keeps from battle to battle, and the screen's cursor and text colour. A
// host that keeps a run keeps this at each new game, so that the run can be
// begun again there instead of at the title.
#pragma once

#include <string>
#include <string_view>

#include "game/game_state.h"

namespace escort {

// The state the next game begins from, as bytes; taken right after the
// player said yes to another game.
std::string save_carried_game(const Game& g);

// Puts that state into g (the history tables sized as they were); false,
// and g as it was, when the bytes are not such a state.
bool restore_carried_game(Game& g, std::string_view bytes);

// Whether the bytes are such a state.
bool is_carried_game(std::string_view bytes);

}  // namespace escort
