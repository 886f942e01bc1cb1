// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Set-up, clearing and change tracking of the screen model. The text layer is
// in screen_text.cpp, drawing in screen_plane.cpp, keys, time and chance in
// screen_input.cpp.
#include "screen/screen.h"

#include <algorithm>

namespace escort {

Screen::Screen(Host& host) : host_(host) {
  fill_stack_.reserve(1024);
  mark_row(0);
  mark_plane(0, kPlaneHeight);
}

void Screen::init_screen() {
  // Display mode: both layers blank; rows 1 to 25 scroll; no guide line.
  blank_text();
  cursor_row_ = 1;
  cursor_col_ = 1;
  text_color_ = 7;
  vx1_ = 0;
  vy1_ = 0;
  vx2_ = kPlaneWidth - 1;
  vy2_ = kPlaneHeight - 1;
  view_set_ = false;
  window_set_ = false;
  wxmin_ = wymin_ = wxmax_ = wymax_ = 0;
  last_x_ = last_y_ = 0;
  clear_screen();
}

bool Screen::can_carry(const Carried& c) {
  return c.cursor_row >= 1 && c.cursor_row <= kTextRows && c.cursor_col >= 1 &&
         c.cursor_col <= kTextCols + 1 && c.text_color >= 0 && c.text_color <= 31 &&
         c.random_state <= 0xFFFFFFu;
}

void Screen::carry_on(const Carried& c) {
  if (!can_carry(c)) fatal_error(5);
  cursor_row_ = c.cursor_row;
  cursor_col_ = c.cursor_col;
  text_color_ = c.text_color;
  random_state_ = c.random_state;
}

void Screen::clear_text() {
  blank_text();
  cursor_row_ = 1;
  cursor_col_ = 1;
}

void Screen::clear_screen() {
  blank_text();
  if (view_set_) {
    fill_rect(vx1_, vy1_, vx2_, vy2_, 0, vx1_, vy1_, vx2_, vy2_);
    return;
  }
  fill_rect(0, 0, kPlaneWidth - 1, kPlaneHeight - 1, 0, 0, 0, kPlaneWidth - 1, kPlaneHeight - 1);
  cursor_row_ = 1;
  cursor_col_ = 1;
}

void Screen::blank_text() {
  forget_echoes();
  for (int i = 0; i < kTextRows * kTextCols; ++i) store_cell(i, Cell{});
}

// Row 0 marks every row.
void Screen::mark_row(int row) {
  ++revision_;
  dirty_text_rows_ |= row == 0 ? (1u << kTextRows) - 1 : 1u << (row - 1);
}

void Screen::mark_plane(int y0, int y1) {
  if (y0 >= y1) return;
  ++revision_;
  if (dirty_y0_ >= dirty_y1_) {
    dirty_y0_ = y0;
    dirty_y1_ = y1;
  } else {
    dirty_y0_ = std::min(dirty_y0_, y0);
    dirty_y1_ = std::max(dirty_y1_, y1);
  }
}

void Screen::clear_dirty() const {
  dirty_text_rows_ = 0;
  dirty_y0_ = dirty_y1_ = 0;
}

}  // namespace escort
