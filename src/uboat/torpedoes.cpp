#include "uboat/torpedoes.h"

namespace escort {

// Not built yet.
void torpedo_phase(Game& g, int k) {
  (void)g;
  (void)k;
}
void launch_salvo(Game& g, int k) {
  (void)g;
  (void)k;
}
void run_salvo(Game& g, int k) {
  (void)g;
  (void)k;
}
void update_hull_points(Game& g) { (void)g; }

}  // namespace escort
