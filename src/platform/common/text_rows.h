// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The text grid as a player reads it: a row of cells as UTF-8 text. The
// headless runner's .txt snapshots and the page's text mirror both use it.
#pragma once

#include <string>

#include "screen/screen.h"

namespace escort {

// Encloses a run of reverse-video cells (what a menu highlights) in
// text_row_utf8's marked form.
inline constexpr char kReverseBegins = '\x01';
inline constexpr char kReverseEnds = '\x02';

// The kTextCols cells of one row as UTF-8, trailing blanks removed: a
// double-byte character once for its two cells, a half without its partner
// as a blank. mark_reverse: each run of reverse-video cells between
// kReverseBegins and kReverseEnds (its blanks kept but at the end).
std::string text_row_utf8(const Cell* row, bool mark_reverse = false);

}  // namespace escort
