#include "uboat/manoeuvring.h"

namespace escort {

// Not built yet.
void move_uboats(Game& g) { (void)g; }

}  // namespace escort
