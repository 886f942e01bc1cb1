// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Composing the 640 x 400 picture from the two layers, next to a plain copy
// of a frame's bytes: a frame should cost at most three copies.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "battle_fixture.h"
#include "screen/frame.h"
#include "shell/turn_loop.h"
#include "uboat/torpedoes.h"

namespace escort::bench {
namespace {

void BM_CopyFrame(benchmark::State& state) {
  std::vector<Argb> from(kPlaneWidth * kPlaneHeight, 0xFF00FF00u), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(Argb));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyFrame);

// A battle some turns in, a salvo running: status panel, scope, plot, menu.
struct BattleScreen : Battle {
  BattleScreen() {
    for (int t = 1; t <= 10; ++t) g.s.ship_x(1, t) = 600, g.s.ship_y(1, t) = 1100;
    g.s.uboat_range(1) = 630;
    launch_salvo(g, 1);
    for (int turn = 0; turn < 5; ++turn) run_turn(g);
  }
};

void BM_ComposeFull(benchmark::State& state) {
  BattleScreen b;
  FrameComposer composer;
  const ScreenImage image = ScreenImage::of(b.screen);
  for (auto _ : state) {
    benchmark::DoNotOptimize(composer.compose_full(image));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeFull);

// What a host recomposes after one turn: the rows the turn marked. The
// screen goes back and forth between its pictures before and after the
// turn, so that every compose has the turn's changes to make.
void BM_ComposeAfterTurn(benchmark::State& state) {
  BattleScreen b;
  const std::vector<Cell> text_before(&b.screen.cell(1, 1),
                                      &b.screen.cell(1, 1) + kTextRows * kTextCols);
  const std::vector<std::uint8_t> plane_before(b.screen.plane(),
                                               b.screen.plane() + kPlaneWidth * kPlaneHeight);
  b.screen.clear_dirty();
  run_turn(b.g);
  const ScreenImage after = ScreenImage::of(b.screen);
  const ScreenImage before{text_before.data(), plane_before.data(), after.dirty_text_rows,
                           after.dirty_y0, after.dirty_y1};
  FrameComposer composer;
  composer.compose_full(before);
  bool forth = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(composer.compose(forth ? after : before));
    benchmark::ClobberMemory();
    forth = !forth;
  }
  state.counters["text_rows"] = std::popcount(after.dirty_text_rows);
  state.counters["pixel_rows"] = after.dirty_y1 - after.dirty_y0;
}
BENCHMARK(BM_ComposeAfterTurn);

}  // namespace
}  // namespace escort::bench
