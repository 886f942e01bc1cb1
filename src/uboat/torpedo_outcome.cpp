#include "uboat/torpedo_outcome.h"

namespace escort {

// Not built yet.
[[noreturn]] void torpedo_hit(Game& g) {
  (void)g;
  throw BattleOver{};
}
void torpedo_missed(Game& g, int k) {
  (void)g;
  (void)k;
}

}  // namespace escort
