// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The cost of one battle turn without pauses and of a full plot redraw. A
// turn should stay well under 1/100 of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include "battle_fixture.h"
#include "display/battle_display.h"
#include "screen/translation.h"
#include "shell/turn_loop.h"
#include "uboat/torpedoes.h"

namespace escort::bench {
namespace {

// Arg 1: the screen shows the English, looking up every text it prints.
void show_language(Battle& b, const benchmark::State& state) {
  b.screen.set_translation(
      translation_for(state.range(0) ? Language::English : Language::Japanese));
}

void BM_Turn(benchmark::State& state) {
  Battle b;
  show_language(b, state);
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
BENCHMARK(BM_Turn)->Arg(0)->Arg(1);

// A turn while U-boat 1's salvo runs: the U-boats move, the status panel
// refills the scope, the torpedoes take their run step, the destroyer steps.
void BM_TurnWithSalvo(benchmark::State& state) {
  Battle b;
  auto& s = b.g.s;
  auto launch = [&] {
    for (int t = 1; t <= 10; ++t) s.ship_x(1, t) = 600, s.ship_y(1, t) = 1100;
    s.uboat_range(1) = 630;
    launch_salvo(b.g, 1);
  };
  launch();
  std::int64_t turns = 0, salvo_turns = 0;
  for (auto _ : state) {
    try {
      run_turn(b.g);
    } catch (const BattleOver&) {
      state.PauseTiming();
      b.start();
      launch();
      state.ResumeTiming();
      continue;
    }
    ++turns;
    if (s.torpedo_step(1) != 1) {
      ++salvo_turns;
    } else {
      state.PauseTiming();
      launch();
      state.ResumeTiming();
    }
  }
  state.counters["salvo_share"] = turns ? static_cast<double>(salvo_turns) / turns : 0;
}
BENCHMARK(BM_TurnWithSalvo);

void BM_StatusPanel(benchmark::State& state) {
  Battle b;
  show_language(b, state);
  for (auto _ : state) draw_status_panel(b.g);
}
BENCHMARK(BM_StatusPanel)->Arg(0)->Arg(1);

void BM_DrawTacticalPlot(benchmark::State& state) {
  Battle b;
  for (auto _ : state) draw_tactical_plot(b.g);
}
BENCHMARK(BM_DrawTacticalPlot);

}  // namespace
}  // namespace escort::bench
