#include "shell/program_flow.h"

namespace escort {

// Not built yet.
int run_program(Screen& screen) {
  (void)screen;
  return 0;
}
void start_program(Game& g) { (void)g; }
void show_briefing(Game& g) { (void)g; }
void end_battle(Game& g) { (void)g; }
[[noreturn]] void goto_end_battle(Game& g) {
  (void)g;
  throw BattleOver{};
}

}  // namespace escort
