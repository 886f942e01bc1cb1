#include "records/history_viewer.h"

namespace escort {

// Not built yet.
void show_history(Game& g) { (void)g; }

}  // namespace escort
