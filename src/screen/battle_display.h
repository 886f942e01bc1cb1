// Battle display: status panel and sonar scope, destroyer step, tactical plot.
#pragma once

#include "shell/game_state.h"

namespace escort {

void draw_status_panel(Game& g);
void destroyer_step(Game& g);
void draw_tactical_plot(Game& g);

}  // namespace escort
