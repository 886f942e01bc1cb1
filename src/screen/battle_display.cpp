#include "screen/battle_display.h"

namespace escort {

// Not built yet.
void draw_status_panel(Game& g) { (void)g; }
void destroyer_step(Game& g) { (void)g; }
void draw_tactical_plot(Game& g) { (void)g; }

}  // namespace escort
