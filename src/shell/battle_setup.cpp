#include "shell/battle_setup.h"

namespace escort {

// Not built yet.
void setup_battle(Game& g) { (void)g; }

}  // namespace escort
