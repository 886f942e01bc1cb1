// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The text layer: cells, cursor, new lines and scrolling, free-format numbers
// and formatted output.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "screen/format_fields.h"
#include "screen/numeric.h"
#include "screen/screen.h"
#include "screen/text_codec.h"

namespace escort {

namespace {

constexpr int kLastZone = 71;
constexpr int kZoneWidth = 14;

bool is_sjis_trail(std::uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Whole values print in full up to here, in exponent form beyond.
constexpr double kFullDigitsLimit = 1e15;

// Digits of a rounded value's magnitude, in full or (when huge) in exponent
// form, without a sign.
std::string magnitude_text(double a) {
  char buf[64];
  if (std::isfinite(a) && a < kFullDigitsLimit)
    std::snprintf(buf, sizeof buf, "%.0f", a);
  else
    std::snprintf(buf, sizeof buf, "%.7G", a);
  return buf;
}

// A number as the free format writes it, without the sign position: whole
// values in full, others with seven significant digits and no leading zero.
std::string free_number_text(double a) {
  if (a == std::floor(a) && a < kFullDigitsLimit) return magnitude_text(a);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7G", a);
  std::string s = buf;
  if (s.size() > 1 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
  return s;
}

// Copies the format's ordinary text from p up to the next field or the end;
// returns where it stopped. Double-byte characters are taken whole.
std::size_t copy_literal(std::string_view f, std::size_t p, Bytes& out) {
  while (p < f.size()) {
    if (double_byte_at(f, p)) {
      out.append(f.substr(p, 2));
      p += 2;
      continue;
    }
    if (field_at(f, p).kind != FormatField::None) break;
    out.push_back(f[p++]);
  }
  return p;
}

// A text item in a text field of `width` columns: cut to the width without
// splitting a double-byte character, filled with blanks on the right.
void write_text_field(Bytes& out, int width, std::string_view t) {
  std::size_t w = static_cast<std::size_t>(width);
  std::size_t n = 0;
  if (t.size() <= w) {
    n = t.size();
  } else {
    while (n < w) {
      std::size_t step = double_byte_at(t, n) ? 2 : 1;
      if (n + step > w) break;
      n += step;
    }
  }
  out.append(t, 0, n);
  out.append(w - n, ' ');
}

}  // namespace

// --- Cells ---------------------------------------------------------------

void Screen::store_cell(int index, Cell c) {
  Cell& old = text_[index];
  if (old.byte == c.byte && old.attr == c.attr && old.kind == c.kind) return;
  old = c;
  mark_row(index / kTextCols + 1);
}

// The other half of an overwritten double-byte character shows as a blank.
void Screen::orphan_at(int index, CellKind expected) {
  Cell c = text_[index];
  if (c.kind != expected) return;
  c.kind = CellKind::Orphan;
  store_cell(index, c);
}

void Screen::put_single(int row, int col, std::uint8_t byte) {
  int i = (row - 1) * kTextCols + (col - 1);
  CellKind old = text_[i].kind;
  if (old == CellKind::Trail && col > 1) orphan_at(i - 1, CellKind::Lead);
  if (old == CellKind::Lead && col < kTextCols) orphan_at(i + 1, CellKind::Trail);
  store_cell(i, Cell{byte, static_cast<std::uint8_t>(text_color_), CellKind::Single});
}

// col is at most 79: the pair always shares one row.
void Screen::put_double(int row, int col, std::uint8_t lead, std::uint8_t trail) {
  int i = (row - 1) * kTextCols + (col - 1);
  if (text_[i].kind == CellKind::Trail && col > 1) orphan_at(i - 1, CellKind::Lead);
  if (text_[i + 1].kind == CellKind::Lead && col + 1 < kTextCols) orphan_at(i + 2, CellKind::Trail);
  auto attr = static_cast<std::uint8_t>(text_color_);
  store_cell(i, Cell{lead, attr, CellKind::Lead});
  store_cell(i + 1, Cell{trail, attr, CellKind::Trail});
}

void Screen::new_line() {
  cursor_col_ = 1;
  if (cursor_row_ < kTextRows)
    ++cursor_row_;
  else
    scroll_up();
}

// Rows 1 to 25 move up one row; the pixel plane stays.
void Screen::scroll_up() {
  forget_echoes();
  std::copy(text_.begin() + kTextCols, text_.end(), text_.begin());
  std::fill(text_.end() - kTextCols, text_.end(), Cell{});
  mark_row(0);
}

void Screen::write_text(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<std::uint8_t>(text[i]);
    if (is_sjis_lead(b) && i + 1 < text.size() &&
        is_sjis_trail(static_cast<std::uint8_t>(text[i + 1]))) {
      // A double-byte character never starts in column 80.
      if (cursor_col_ >= kTextCols) new_line();
      put_double(cursor_row_, cursor_col_, b, static_cast<std::uint8_t>(text[i + 1]));
      cursor_col_ += 2;
      ++i;
      continue;
    }
    if (cursor_col_ > kTextCols) new_line();
    put_single(cursor_row_, cursor_col_, b);
    ++cursor_col_;
  }
}

// --- Text operations -------------------------------------------------------

void Screen::locate(double row, double col) {
  int r = to_int16(row);
  int c = to_int16(col);
  if (r < 1 || r > kTextRows || c < 1 || c > kTextCols) fatal_error(5);
  cursor_row_ = r;
  cursor_col_ = c;
}

void Screen::set_text_color(double code) {
  int c = to_int16(code);
  if (c < 0 || c > 31) fatal_error(5);
  text_color_ = c;
}

void Screen::print_line(std::string_view text) {
  write_text(shown(text));
  new_line();
}

void Screen::print_number(double value, Ending ending) {
  if (value == 0) value = 0;  // no sign for negative zero
  Bytes out(1, value < 0 ? '-' : ' ');
  out += free_number_text(std::fabs(value));
  out += ' ';
  write_text(out);
  if (ending == Ending::NewLine) {
    new_line();
    return;
  }
  if (cursor_col_ >= kLastZone) {
    new_line();
    return;
  }
  int next = ((cursor_col_ - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  write_text(Bytes(static_cast<std::size_t>(next - cursor_col_), ' '));
}

// A number in a "#" field: rounded halves away from zero, right-aligned; a
// value too wide for the field is written in full after a percent sign.
void Screen::write_number_field(Bytes& out, int width, double value) const {
  double r = round_half_away(value);
  if (r == 0) r = 0;  // a rounded -0.4 is plain 0
  std::string body = magnitude_text(std::fabs(r));
  if (r < 0) body.insert(0, 1, '-');
  if (static_cast<int>(body.size()) <= width) {
    out.append(static_cast<std::size_t>(width) - body.size(), ' ');
    out += body;
    return;
  }
  out += '%';
  out += body;
}

void Screen::print_using(std::string_view game_format, std::initializer_list<Item> items) {
  const std::string_view format = shown(game_format);
  if (!has_field(format)) fatal_error(5);
  Bytes out;
  std::size_t p = copy_literal(format, 0, out);
  for (const Item& item : items) {
    if (p >= format.size()) p = copy_literal(format, 0, out);
    FormatField f = field_at(format, p);
    int width = static_cast<int>(f.length);
    if (f.kind == FormatField::Number) {
      // A text where a number belongs has no message of its own.
      if (item.is_text()) fatal_error(13);
      write_number_field(out, width, item.number());
    } else {
      if (!item.is_text()) fatal_error(13);
      write_text_field(out, width, shown(item.text()));
    }
    p = copy_literal(format, p + f.length, out);
  }
  write_text(out);
  new_line();
}

}  // namespace escort
