// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/common/text_rows.h"

#include "screen/frame.h"
#include "screen/text_codec.h"

namespace escort {

std::string text_row_utf8(const Cell* row, bool mark_reverse) {
  std::string line;
  line.reserve(kTextCols);
  bool reversed = false;
  for (int c = 0; c < kTextCols; ++c) {
    const Cell& cell = row[c];
    if (mark_reverse && ((cell.attr & kTextReverse) != 0) != reversed) {
      reversed = !reversed;
      line += reversed ? kReverseBegins : kReverseEnds;
    }
    if (cell.kind == CellKind::Lead && c + 1 < kTextCols && row[c + 1].kind == CellKind::Trail) {
      std::string ch =
          utf8_of(std::string{static_cast<char>(cell.byte), static_cast<char>(row[c + 1].byte)});
      // A pair without a character (it decodes from a "?") keeps its two columns.
      line += ch.empty() || ch[0] == '?' ? std::string("??") : ch;
      ++c;
    } else if (cell.kind == CellKind::Single && cell.byte >= 0x20 && cell.byte != 0x7F) {
      // ASCII is itself; the page's mirror asks for rows at every key wait.
      if (cell.byte < 0x80)
        line += static_cast<char>(cell.byte);
      else
        line += utf8_of(std::string(1, static_cast<char>(cell.byte)));
    } else {
      line += ' ';
    }
  }
  if (reversed) line += kReverseEnds;
  // Trailing blanks go, highlighted or not; the marks around them stay.
  std::string marks;
  while (!line.empty() &&
         (line.back() == ' ' || line.back() == kReverseBegins || line.back() == kReverseEnds)) {
    if (line.back() != ' ') marks.insert(marks.begin(), line.back());
    line.pop_back();
  }
  return line + marks;
}

}  // namespace escort
