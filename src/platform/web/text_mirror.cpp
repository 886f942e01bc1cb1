// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/web/text_mirror.h"

#include <emscripten.h>

#include <cstdint>
#include <string>

#include "platform/common/text_rows.h"
#include "screen/frame.h"

// Rows: the changed rows' text, each ended by "\n", in order, reverse video
// marked (text_rows.h); changed: bit r - 1 set for each row r among them.
// cpp_us: what finding them took.
EM_JS(void, page_show_rows, (const char* rows, int changed, double cpp_us),
      { Module.escortPage.showRows(UTF8ToString(rows), changed, cpp_us); });

namespace escort {

namespace {

// What the mirror shows of a cell: its text, and whether a menu highlights it.
bool same_text(const Cell& a, const Cell& b) {
  return a.byte == b.byte && a.kind == b.kind && (a.attr & kTextReverse) == (b.attr & kTextReverse);
}

}  // namespace

void TextMirror::update(const Screen& screen) {
  const double start = emscripten_get_now();
  const Cell* text = &screen.cell(1, 1);
  std::uint32_t changed = 0;
  std::string rows;
  for (int r = 0; r < kTextRows; ++r) {
    const Cell* row = text + r * kTextCols;
    Cell* shown = &shown_[static_cast<std::size_t>(r) * kTextCols];
    bool same = complete_;
    for (int c = 0; same && c < kTextCols; ++c) same = same_text(row[c], shown[c]);
    if (same) continue;
    for (int c = 0; c < kTextCols; ++c) shown[c] = row[c];
    changed |= 1u << r;
    rows += text_row_utf8(row, true);
    rows += '\n';
  }
  complete_ = true;
  if (changed == 0) return;
  page_show_rows(rows.c_str(), static_cast<int>(changed), (emscripten_get_now() - start) * 1000);
}

}  // namespace escort
