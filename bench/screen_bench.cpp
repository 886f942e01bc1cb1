// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The screen work of one battle turn, and its parts, so that drawing stays
// far below what the pauses take.
#include <benchmark/benchmark.h>

#include "../tests/support/fake_host.h"
#include "screen/screen.h"
#include "screen/text_codec.h"
#include "screen/translation.h"

namespace escort {
namespace {

void set_plot(Screen& s) {
  s.set_window(0, 0, 1134, 900);
  s.set_view(2, 70, 380, 370, -1, -1);
}

void set_scope(Screen& s) {
  s.set_window(6000, 300, 6900, 1200);
  s.set_view(430, 120, 580, 270, -1, -1);
}

// The sonar refresh: break the centre mark, paint the disc white, draw an echo.
void BM_SonarRefresh(benchmark::State& state) {
  testing::FakeHost host;
  Screen s(host);
  s.init_screen();
  set_scope(s);
  s.draw_circle(6450, 750, 450, 2);
  for (auto _ : state) {
    s.draw_circle(6450, 750, 5, 1);
    s.paint(6450, 750, 7, 2);
    s.draw_circle(6450, 750, 5, 2);
    s.draw_line(6450, 750, 6650, 600, 0);
  }
}
BENCHMARK(BM_SonarRefresh);

// A full plot redraw: cleared plot, destroyer outline and fill, trails.
void BM_PlotRedraw(benchmark::State& state) {
  testing::FakeHost host;
  Screen s(host);
  s.init_screen();
  for (auto _ : state) {
    set_plot(s);
    s.set_view(2, 70, 380, 370, 1, 2);
    float x = 500, y = 450;
    s.draw_line(x, y - 35, x + 10, y + 25, 4);
    s.draw_line(x + 10, y + 25, x - 10, y + 25, 4);
    s.draw_line(x - 10, y + 25, x, y - 35, 4);
    s.paint(x, y, 2, 4);
    for (int t = 0; t < 9; ++t) s.draw_line(x, y + 30 * t, x, y + 30 * (t + 1), 4);
    for (int b = 0; b < 2; ++b) s.draw_circle(300.0f + 200 * b, 300, 6, 2);
    s.draw_circle(700, 600, 48, 2);
    s.draw_circle(700, 600, 51, 2);
  }
}
BENCHMARK(BM_PlotRedraw);

// The status panel's text rows.
// Arg 1: in English, every text looked up.
void BM_StatusPanelText(benchmark::State& state) {
  testing::FakeHost host;
  Screen s(host);
  s.init_screen();
  s.set_translation(translation_for(state.range(0) ? Language::English : Language::Japanese));
  const Bytes turn = "ターン数      = ####"_sj, charges = "爆雷残数      =  ### 発"_sj,
              damage = "敵潜##ダメージ=  ### %"_sj, range = "敵潜##との距離  ### m"_sj;
  int n = 0;
  for (auto _ : state) {
    ++n;
    s.locate(1, 52);
    s.print_using(turn, {n});
    s.locate(2, 52);
    s.print_using(charges, {100});
    for (int b = 1; b <= 2; ++b) {
      s.locate(3 + b, 52);
      s.print_using(damage, {b, 40});
      s.locate(17 + b, 55);
      s.print_line("                      ");
      s.locate(17 + b, 55);
      s.print_using(range, {b, 250});
    }
  }
}
BENCHMARK(BM_StatusPanelText)->Arg(0)->Arg(1);

}  // namespace
}  // namespace escort
