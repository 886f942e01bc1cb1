#include "player/attack_orders.h"

namespace escort {

// Not built yet.
void carry_out_attack(Game& g) { (void)g; }
void read_attack_order(Game& g) { (void)g; }

}  // namespace escort
