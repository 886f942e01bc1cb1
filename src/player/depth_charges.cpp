#include "player/depth_charges.h"

namespace escort {

// Not built yet.
void drop_depth_charges(Game& g) { (void)g; }
void place_depth_charges(Game& g) { (void)g; }
void explode_depth_charges(Game& g) { (void)g; }
void explode_charge(Game& g, int i) {
  (void)g;
  (void)i;
}

}  // namespace escort
