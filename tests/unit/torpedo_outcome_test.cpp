// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "uboat/torpedo_outcome.h"

#include <gtest/gtest.h>

#include "fake_host.h"
#include "screen/text_codec.h"

namespace escort {
namespace {

class TorpedoOutcomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scr.init_screen();
    s.wait_factor = 7;  // pause counts are summed without it
    scr.set_window(0, 0, 1134, 900);
    scr.set_view(2, 70, 380, 370, 1, 2);
  }

  // U-boat k with a salvo of `size` running east from (x, y), 30 m a step,
  // its last point `last` drawn on the plot as the run step leaves it.
  void drawn_salvo(int k, int size, int last, float x, float y) {
    s.torpedo_fired(k) = 1;
    s.torpedo_step(k) = static_cast<float>(last + 1);
    s.salvo_size(k) = static_cast<std::int16_t>(size);
    for (int n = 1; n <= size; ++n) {
      const float t = k == 1 ? n : n + 4;
      for (int p = 1; p <= last; ++p) {
        s.torpedo_x(t, p) = x + 30 * (p - 1);
        s.torpedo_y(t, p) = y + 60 * n;
        if (p > 1)
          scr.draw_line(s.torpedo_x(t, p), s.torpedo_y(t, p), s.torpedo_x(t, p - 1),
                        s.torpedo_y(t, p - 1), 4);
      }
      scr.draw_circle(s.torpedo_x(t, last), s.torpedo_y(t, last), 3, 4);
    }
  }

  std::uint8_t plot_pixel(float wx, float wy) const {
    return scr.pixel(2 + static_cast<int>(wx / 3 + 0.5f), 70 + static_cast<int>(wy / 3 + 0.5f));
  }

  testing::FakeHost host;
  Screen scr{host};
  Game g{scr};
  GameState& s = g.s;
};

TEST_F(TorpedoOutcomeTest, HitSinksTheDestroyerAndEndsTheBattle) {
  s.ship_x(3, 1) = 600;
  s.ship_y(3, 1) = 450;
  drawn_salvo(1, 2, 9, 300, 100);
  drawn_salvo(2, 4, 20, 100, 500);
  s.torpedo_end_step(2) = 20;
  g.print_at(1, 52, "ターン数"_sj);
  g.print_at(21, 68, "維持"_sj);

  EXPECT_THROW(torpedo_hit(g), BattleOver);

  EXPECT_EQ(s.destroyer_sunk, 1);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(s.torpedo_fired(k), 0) << k;
    EXPECT_EQ(s.torpedo_step(k), 1) << k;
    EXPECT_EQ(s.torpedo_end_step(k), 0) << k;
  }
  EXPECT_EQ(scr.stats().pause_counts, 13800);
  EXPECT_EQ(scr.stats().beeps, 3);
  EXPECT_EQ(scr.text_color(), 7);
  // The text layer was cleared and the messages blanked again.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(scr.cell(row, col).byte, ' ') << row << "," << col;
  // The biggest ring, 93 m, is red and holds the green fill; the salvos are
  // left on the plot as they were.
  EXPECT_EQ(plot_pixel(693, 450), 2);
  EXPECT_EQ(plot_pixel(900, 800), 1);
  EXPECT_EQ(plot_pixel(115, 560), 4);
}

TEST_F(TorpedoOutcomeTest, MissErasesTheTracksAndIdlesTheBoat) {
  drawn_salvo(2, 3, 6, 100, 100);
  s.torpedo_end_step(2) = 6;
  drawn_salvo(1, 1, 4, 100, 400);
  // A U-boat mark drawn across the tracks of torpedo 1.
  scr.draw_line(160, 130, 160, 190, 2);
  ASSERT_EQ(plot_pixel(115, 160), 4);

  torpedo_missed(g, 2);

  for (int n = 1; n <= 3; ++n) {
    const float y = 100 + 60 * n;
    for (float x : {115.0f, 190.0f, 250.0f}) EXPECT_EQ(plot_pixel(x, y), 1) << n << " at " << x;
    EXPECT_EQ(plot_pixel(253, y), 1) << n << ": the head ring at point 6";
  }
  // Drawing in the sea colour leaves a gap where the mark crossed a track.
  EXPECT_EQ(plot_pixel(160, 160), 1);
  EXPECT_EQ(plot_pixel(160, 145), 2);
  // U-boat 1's salvo is not touched.
  EXPECT_EQ(plot_pixel(115, 460), 4);
  EXPECT_EQ(s.torpedo_fired(1), 1);

  EXPECT_EQ(s.torpedo_fired(2), 0);
  EXPECT_EQ(s.torpedo_step(2), 1);
  EXPECT_EQ(s.torpedo_end_step(2), 0);
  EXPECT_EQ(scr.stats().beeps, 1);
  EXPECT_EQ(scr.stats().pause_counts, 1000);
  for (int col = 1; col <= 42; ++col) EXPECT_EQ(scr.cell(1, col).byte, ' ') << col;
  EXPECT_EQ(scr.text_color(), 7);
}

}  // namespace
}  // namespace escort
