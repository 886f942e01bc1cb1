// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// print_using with any format and up to four items of either kind, written
// from any cell: it writes its line or stops with fatal error 5 (a format
// without a field) or 13 (an item of the wrong kind), nothing else.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_host.h"
#include "screen/screen.h"

namespace {

// Reads the fuzz input from the front.
struct Reader {
  const std::uint8_t* p;
  std::size_t n;
  std::uint8_t byte() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  double number() {
    double v = 0;
    if (n >= sizeof v) {
      std::memcpy(&v, p, sizeof v);
      p += sizeof v;
      n -= sizeof v;
    }
    return v;
  }
  std::string text() {
    std::size_t len = std::min<std::size_t>(byte() % 64, n);
    std::string t(reinterpret_cast<const char*>(p), len);
    p += len;
    n -= len;
    return t;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in{data, size};
  const std::uint8_t shape = in.byte();
  const int row = 1 + in.byte() % escort::kTextRows;
  const int col = 1 + in.byte() % escort::kTextCols;
  const int count = shape % 5;
  // Bit 4 + k: item k is a text. A number comes as a double, or as the float
  // a single-precision field would hand over when bit 7 is set.
  std::vector<escort::Item> items;
  for (int k = 0; k < count; ++k) {
    if (shape & (1 << (3 + k)))
      items.emplace_back(in.text());
    else if (shape & 0x80)
      items.emplace_back(static_cast<float>(in.number()));
    else
      items.emplace_back(in.number());
  }
  std::string_view format(reinterpret_cast<const char*>(in.p), in.n);

  // One screen for every input; only its text layer matters here.
  static escort::fuzz::BytesHost host;
  static escort::Screen& screen = *new escort::Screen(host);
  screen.clear_text();
  screen.set_text_color(7);
  screen.locate(row, col);
  try {
    switch (count) {
      case 0:
        screen.print_using(format, {});
        break;
      case 1:
        screen.print_using(format, {items[0]});
        break;
      case 2:
        screen.print_using(format, {items[0], items[1]});
        break;
      case 3:
        screen.print_using(format, {items[0], items[1], items[2]});
        break;
      default:
        screen.print_using(format, {items[0], items[1], items[2], items[3]});
        break;
    }
    for (const escort::Item& item : items)
      if (!item.is_text()) screen.print_number(item.number(), escort::Ending::NextZone);
  } catch (const escort::FatalError& e) {
    if (e.number != 5 && e.number != 13) std::abort();
  }
  if (screen.cursor_row() < 1 || screen.cursor_row() > escort::kTextRows) std::abort();
  if (screen.cursor_col() < 1 || screen.cursor_col() > escort::kTextCols + 1) std::abort();
  return 0;
}
