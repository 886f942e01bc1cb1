// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The text grid on the page as text, for screen readers and the text view:
// the rows that changed go to the page before each key wait, which shows
// them in its mirror of the 25 rows and announces them.
#pragma once

#include <array>

#include "screen/screen.h"

namespace escort {

class TextMirror {
 public:
  // Hands the page the rows that differ from what it shows.
  void update(const Screen& screen);
  // The next update hands the page every row.
  void reset() { complete_ = false; }

 private:
  std::array<Cell, kTextRows * kTextCols> shown_{};
  bool complete_ = false;  // the page shows the rows of shown_
};

}  // namespace escort
