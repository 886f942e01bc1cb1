#include "records/results_file.h"

namespace escort {

// Not built yet.
void store_result(Game& g) { (void)g; }

}  // namespace escort
