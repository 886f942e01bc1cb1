// The title picture and the destroyer picture.
#pragma once

#include "shell/game_state.h"

namespace escort {

void draw_title_picture(Game& g);
void draw_destroyer_picture(Game& g);

}  // namespace escort
