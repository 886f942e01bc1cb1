#include "shell/turn_loop.h"

namespace escort {

// Not built yet.
[[noreturn]] void run_turn_loop(Game& g) {
  (void)g;
  throw BattleOver{};
}
float bearing_between(float ax, float ay, float bx, float by) {
  (void)ax;
  (void)ay;
  (void)bx;
  (void)by;
  return 0;
}

}  // namespace escort
