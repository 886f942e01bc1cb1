// Line input with the fuzzer's bytes as the player's keys: the first byte
// picks the question and the two after it where the prompt starts (row 25
// and column 80 make the echo wrap and scroll). Answers keep their rules;
// refused lines are asked again until the keys run out.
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
  try {
    screen.clear_text();
    screen.set_text_color(7);
    screen.locate(row, col);
    for (;;) {
      switch (mode) {
        case 0: {
          escort::Bytes answer = screen.input_text("もう一度　やりますか(Y/N)"_sj);
          if (answer.size() > 255) std::abort();
          break;
        }
        case 1:
        case 2: {
          double v = screen.input_number("爆雷の撃沈範囲を設定してください"_sj,
                                         escort::NumberKind::Single, mode == 1);
          if (!std::isfinite(v) || static_cast<double>(static_cast<float>(v)) != v) std::abort();
          break;
        }
        case 3: {
          double v = screen.input_number("待機時間係数を入力してください(1以上の整数)"_sj,
                                         escort::NumberKind::Int32);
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
    }
  } catch (const escort::ProgramExit&) {
    check_cursor(screen);
  }
  // A fatal error here (any number) is a fault of line input: it escapes
  // and the fuzzer reports it.
  return 0;
}
