// The text grid as a player reads it: a row of cells as UTF-8 text. The
// headless runner's .txt snapshots and the page's text mirror both use it.
#pragma once

#include <string>

#include "screen/screen.h"

namespace escort {

// The kTextCols cells of one row as UTF-8, trailing blanks removed: a
// double-byte character once for its two cells, a half without its partner
// as a blank.
std::string text_row_utf8(const Cell* row);

}  // namespace escort
