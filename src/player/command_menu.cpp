#include "player/command_menu.h"

namespace escort {

// Not built yet.
void setup_command_menu(Game& g) { (void)g; }
void draw_command_menu(Game& g) { (void)g; }
void draw_weapon_menu(Game& g) { (void)g; }
void read_orders(Game& g) { (void)g; }
void apply_standing_orders(Game& g) { (void)g; }

}  // namespace escort
