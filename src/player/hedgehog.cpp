#include "player/hedgehog.h"

namespace escort {

// Not built yet.
void fire_hedgehog(Game& g) { (void)g; }
void hedgehog_impact(Game& g) { (void)g; }
void hedgehog_hit_test(Game& g) { (void)g; }
void end_hedgehog_attack(Game& g) { (void)g; }

}  // namespace escort
