// The cost of one battle turn without pauses, of a full plot redraw, and of
// copying one 640 x 400 frame, side by side so that their ratios can be read
// from one run. A turn should stay well under 1/100 of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "screen/battle_display.h"
#include "screen/host.h"
#include "screen/screen.h"
#include "screen/text_codec.h"
#include "shell/battle_setup.h"
#include "shell/game_state.h"
#include "shell/turn_loop.h"

namespace escort {
namespace {

// A player who answers every question with Return at once.
class ReturnHost : public Host {
 public:
  void present(const Screen&) override {}
  std::optional<Key> take_key(const Screen&, int) override { return Key{KeyCode::Return, 0}; }
  void flush_keys() override {}
  void wait_us(std::int64_t) override {}
  void bell() override {}
  LocalTime local_time() override { return {12, 34, 56, 0}; }
};

// A battle as the briefing leaves it and the set-up builds it, pauses off,
// marks shown, both U-boats inside sonar range so that the echoes are drawn,
// and the rudder held to port so that the destroyer circles on the plot.
struct Battle {
  ReturnHost host;
  Screen screen{host};
  Game g{screen};

  Battle() {
    screen.init_screen();
    start();
  }

  void start() {
    auto& s = g.s;
    s = GameState{};
    s.wait_factor = 0;
    s.uboat_color = 2;
    s.kill_radius = 20;
    s.damage_radius = 40;
    s.torpedo_hit_radius = 5;
    s.beginner_label = "ＯＦＦ"_sj;
    s.position_label = "表示する"_sj;
    s.torpedo_step(1) = 1;
    s.torpedo_step(2) = 1;
    screen.set_window(0, 0, 639, 399);
    screen.set_view(0, 0, 639, 399, -1, -1);
    screen.clear_screen();
    setup_battle(g);
    for (int t = 1; t <= 10; ++t) {
      s.ship_x(1, t) = 450, s.ship_y(1, t) = 300;
      s.ship_x(2, t) = 800, s.ship_y(2, t) = 600;
    }
    // The cursor stands on "左舵", so every Return keeps the turn.
    s.cursor_row = 1;
    s.cursor_col = 2;
    s.order_col(1) = 2;
    s.chosen(1) = s.menu(1, 2);
  }
};

void BM_Turn(benchmark::State& state) {
  Battle b;
  for (auto _ : state) {
    try {
      run_turn(b.g);
    } catch (const BattleOver&) {
      // A torpedo found the destroyer: set up a new battle, off the clock.
      state.PauseTiming();
      b.start();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_Turn);

void BM_StatusPanel(benchmark::State& state) {
  Battle b;
  for (auto _ : state) draw_status_panel(b.g);
}
BENCHMARK(BM_StatusPanel);

void BM_DrawTacticalPlot(benchmark::State& state) {
  Battle b;
  for (auto _ : state) draw_tactical_plot(b.g);
}
BENCHMARK(BM_DrawTacticalPlot);

void BM_CopyFrame(benchmark::State& state) {
  std::vector<std::uint32_t> from(640 * 400, 0x00FF00FFu), to(640 * 400);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), 640 * 400 * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyFrame);

}  // namespace
}  // namespace escort
