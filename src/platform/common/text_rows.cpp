#include "platform/common/text_rows.h"

#include "screen/text_codec.h"

namespace escort {

std::string text_row_utf8(const Cell* row) {
  std::string line;
  line.reserve(kTextCols);
  for (int c = 0; c < kTextCols; ++c) {
    const Cell& cell = row[c];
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
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace escort
