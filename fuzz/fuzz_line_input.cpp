// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Line input with the fuzzer's bytes as the player's keys: the first byte
// picks the question and the two after it where the prompt starts (row 25
// and column 80 make the prompt wrap and scroll). Answers keep their rules;
// refused lines are asked again until the keys run out. A typed line never
// passes column 79, and where the prompt fits on its row nothing the
// player types ever scrolls the text: a mark in column 80 of every row but
// the last stays where it is.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "fuzz_host.h"
#include "screen/screen.h"
#include "screen/text_codec.h"

using escort::literals::operator""_sj;

namespace {

void check_cursor(const escort::Screen& s) {
  if (s.cursor_row() < 1 || s.cursor_row() > escort::kTextRows) std::abort();
  if (s.cursor_col() < 1 || s.cursor_col() > escort::kTextCols + 1) std::abort();
}

std::uint8_t mark_of(int row) { return static_cast<std::uint8_t>('A' + row - 1); }

void check_marks(const escort::Screen& s, bool marked) {
  if (!marked) return;
  for (int r = 1; r < escort::kTextRows; ++r)
    if (s.cell(r, escort::kTextCols).byte != mark_of(r)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int mode = data[0] % 5;
  const int row = 1 + data[1] % escort::kTextRows;
  const int col = 1 + data[2] % escort::kTextCols;
  // One screen for every input: setting up its pixel plane costs more than
  // a whole line of input. Only the text layer matters here.
  static escort::fuzz::BytesHost host;
  static escort::Screen& screen = *new escort::Screen(host);
  host.type(data + 3, size - 3);
  static const escort::Bytes kPrompts[] = {"もう一度　やりますか(Y/N)"_sj,
                                           "爆雷の撃沈範囲を設定してください"_sj,
                                           "待機時間係数を入力してください(1以上の整数)"_sj};
  const std::size_t prompt = mode == 0 ? 0 : mode == 3 ? 2 : 1;
  const bool marked = mode != 4 && col + kPrompts[prompt].size() + 2 < escort::kTextCols;
  try {
    screen.clear_text();
    screen.set_text_color(7);
    if (marked) {
      for (int r = 1; r < escort::kTextRows; ++r) {
        screen.locate(r, escort::kTextCols);
        screen.print_line(escort::Bytes(1, static_cast<char>(mark_of(r))));
      }
    }
    screen.locate(row, col);
    for (;;) {
      switch (mode) {
        case 0: {
          escort::Bytes answer = screen.input_text(kPrompts[0]);
          if (answer.size() >= escort::kTextCols) std::abort();
          break;
        }
        case 1:
        case 2: {
          double v = screen.input_number(kPrompts[1], escort::NumberKind::Single, mode == 1);
          if (!std::isfinite(v) || static_cast<double>(static_cast<float>(v)) != v) std::abort();
          break;
        }
        case 3: {
          double v = screen.input_number(kPrompts[2], escort::NumberKind::Int32);
          if (v != std::nearbyint(v) || v < -2147483648.0 || v > 2147483647.0) std::abort();
          break;
        }
        default: {
          escort::Bytes key = screen.inkey();
          if (key.size() > 2) std::abort();
          break;
        }
      }
      check_cursor(screen);
      check_marks(screen, marked);
    }
  } catch (const escort::ProgramExit&) {
    check_cursor(screen);
    check_marks(screen, marked);
  }
  // A fatal error here (any number) is a fault of line input: it escapes
  // and the fuzzer reports it.
  return 0;
}
