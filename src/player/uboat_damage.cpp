#include "player/uboat_damage.h"

namespace escort {

// Not built yet.
void show_uboat_damage(Game& g) { (void)g; }

}  // namespace escort
