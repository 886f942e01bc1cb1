#include "records/settings_screen.h"

namespace escort {

// Not built yet.
void settings_screen(Game& g) { (void)g; }

}  // namespace escort
