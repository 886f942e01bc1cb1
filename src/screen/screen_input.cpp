// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Keys, line input, pauses, bell, clock, random numbers and the ending of the
// program.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "screen/charconv_compat.h"
#include "screen/keys.h"
#include "screen/numeric.h"
#include "screen/screen.h"
#include "screen/text_codec.h"

namespace escort {

namespace {

constexpr int kLineWaitMs = 50;
constexpr int kPollWaitMs = 5;
// One pause count lasts this long: pause(2000) at the default factor 50 is
// one second.
constexpr std::int64_t kMicrosecondsPerCount = 10;
constexpr std::int64_t kReportSettleUs = 300000;

bool is_blank(char c) { return c == ' '; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The answer to input_text, or nothing when the line is refused: a comma
// outside quotes. A line that starts with a double quote gives the text
// between the quotes.
std::optional<Bytes> parse_text(std::string_view line) {
  std::string_view s = trim(line);
  if (!s.empty() && s.front() == '"') {
    std::size_t close = s.find('"', 1);
    if (close == std::string_view::npos) return Bytes(s.substr(1));
    if (s.substr(close + 1).find(',') != std::string_view::npos) return std::nullopt;
    return Bytes(s.substr(1, close - 1));
  }
  if (s.find(',') != std::string_view::npos) return std::nullopt;
  return Bytes(s);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One number (sign, digits, decimal point, exponent e/E/d/D) and otherwise
// only blanks; an empty line is 0. Nothing when the line is refused.
std::optional<double> parse_number(std::string_view line) {
  std::string_view s = trim(line);
  if (s.empty()) return 0.0;
  std::string text;
  std::size_t p = 0;
  if (s[p] == '+' || s[p] == '-') text += s[p++];
  std::size_t digits = 0;
  while (p < s.size() && is_digit(s[p])) text += s[p++], ++digits;
  if (p < s.size() && s[p] == '.') {
    text += s[p++];
    while (p < s.size() && is_digit(s[p])) text += s[p++], ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (p < s.size() && (s[p] == 'e' || s[p] == 'E' || s[p] == 'd' || s[p] == 'D')) {
    text += 'e';
    ++p;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) text += s[p++];
    std::size_t exp_digits = 0;
    while (p < s.size() && is_digit(s[p])) text += s[p++], ++exp_digits;
    if (exp_digits == 0) return std::nullopt;
  }
  if (p != s.size()) return std::nullopt;
  // from_chars takes no leading plus.
  std::string_view number = text;
  if (number.front() == '+') number.remove_prefix(1);
  double v = 0;
#if __cpp_lib_to_chars >= 201611L
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
#else
  auto [end, ec] = double_from_chars(number.data(), number.data() + number.size(), v);
#endif
  if (ec == std::errc::result_out_of_range) {
    // Too small to hold is zero; too large is refused by the caller's range.
    bool tiny = number.find("e-") != std::string_view::npos;
    v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    if (number.front() == '-') v = -v;
  } else if (ec != std::errc() || end != number.data() + number.size()) {
    return std::nullopt;
  }
  return v;
}

Bytes key_text(const Key& k) {
  switch (k.code) {
    case KeyCode::Return:
      return Bytes(kKeyReturn);
    case KeyCode::Backspace:
      return Bytes(kKeyBackspace);
    case KeyCode::Up:
      return Bytes(kKeyUp);
    case KeyCode::Down:
      return Bytes(kKeyDown);
    case KeyCode::Left:
      return Bytes(kKeyLeft);
    case KeyCode::Right:
      return Bytes(kKeyRight);
    case KeyCode::Char:
      break;
  }
  return Bytes(1, k.ch);
}

// The message of a fatal error; every number without its own message shares
// the last one.
Bytes fatal_message(int number) {
  switch (number) {
    case 5:
      return "引数が許される範囲ではありません(ERR=5)"_sj;
    case 6:
      return "計算結果がオーバーフローしました(ERR=6)"_sj;
    case 7:
      return "メモリが足りません(ERR=7)"_sj;
    case 9:
      return "配列の添字が許される範囲にありません(ERR=9)"_sj;
    case 11:
      return "0 で除算しました(ERR=11)"_sj;
    case 14:
      return "文字領域が足りません(ERR=14)"_sj;
    case 53:
      return "ファイルが見つかりません(ERR=53)"_sj;
    case 57:
      return "I/O デバイス に異常があります(ERR=57)"_sj;
    case 61:
      return "ディスクに書き込むスペースがありません(ERR=61)"_sj;
    case 62:
      return "ファイルの終わりに達しました(ERR=62)"_sj;
    case 70:
      return "ファイル･ディスクが書き込み禁止です(ERR=70)"_sj;
    case 71:
      return "ディスクが準備されていません(ERR=71)"_sj;
    case 72:
      return "ディスクが異常です(ERR=72)"_sj;
    case 76:
      return "パス名が見つかりません(ERR=76)"_sj;
    default:
      return "未定義のエラーが発生しました(ERR=?\?)"_sj;
  }
}

}  // namespace

Bytes Screen::inkey() {
  host_.present(*this);
  std::optional<Key> k = host_.take_key(*this, kPollWaitMs);
  if (!k) return {};
  return key_text(*k);
}

void Screen::show_caret(int row, int col) {
  if (col > kTextCols) col = kTextCols;
  if (row == caret_row_ && col == caret_col_) return;
  caret_row_ = row;
  caret_col_ = row == 0 ? 0 : col;
  ++revision_;
}

void Screen::forget_echoes() {
  for (Echo& e : echoes_) e.ask_row = 0;
}

// The echo now covers the cell at col (1-based) with what the cell shows.
void Screen::cover(Echo& echo, int col) {
  const int c = col - 1;
  echo.shown[c] = text_[(&echo - echoes_.data()) * kTextCols + c];
  if (echo.first > echo.last) echo.first = echo.last = c;
  echo.first = std::min(echo.first, c);
  echo.last = std::max(echo.last, c);
}

// Puts back what the echo covers from column from_col on, where the cells
// still show what line input put there; the halves of a double-byte
// character it split are whole again when both are back.
void Screen::uncover(Echo& echo, int from_col) {
  if (echo.first > echo.last) return;
  const int row = static_cast<int>(&echo - echoes_.data());
  Cell* line = &text_[row * kTextCols];
  auto same = [](const Cell& a, const Cell& b) {
    return a.byte == b.byte && a.attr == b.attr && a.kind == b.kind;
  };
  const int first = std::max(echo.first, from_col - 1), last = echo.last;
  for (int c = first; c <= last; ++c)
    if (same(line[c], echo.shown[c])) store_cell(row * kTextCols + c, echo.under[c]);
  for (int c = std::max(first - 1, 0); c <= std::min(last + 1, kTextCols - 1); ++c) {
    const Cell& was = echo.under[c];
    Cell now = line[c];
    const int partner = was.kind == CellKind::Lead ? c + 1 : c - 1;
    if (now.kind == CellKind::Orphan && now.byte == was.byte && now.attr == was.attr &&
        (was.kind == CellKind::Lead || was.kind == CellKind::Trail) && partner >= 0 &&
        partner < kTextCols && same(line[partner], echo.under[partner])) {
      store_cell(row * kTextCols + c, was);
    }
  }
  for (int c = first; c <= last; ++c) {
    Cell now = line[c];
    const bool lone_lead =
        now.kind == CellKind::Lead && (c + 1 == kTextCols || line[c + 1].kind != CellKind::Trail);
    const bool lone_trail =
        now.kind == CellKind::Trail && (c == 0 || line[c - 1].kind != CellKind::Lead);
    if (lone_lead || lone_trail) {
      now.kind = CellKind::Orphan;
      store_cell(row * kTextCols + c, now);
    }
  }
  echo.last = std::min(echo.last, from_col - 2);
}

// Writes the prompt (and "? ") and echoes the typed line after it until
// Return. The line stays on the row it began on: it stops before the
// cursor would pass column 80, and every key beyond only beeps. Backspace
// takes back the last character. Asked where an earlier question began, it
// first wipes that question's answer: "maybe", then "y" must not read "yaybe".
Bytes Screen::read_line(std::string_view prompt, bool question_mark) {
  const int ask_row = cursor_row_, ask_col = cursor_col_;
  for (Echo& e : echoes_)
    if (e.ask_row == ask_row && e.ask_col == ask_col) {
      uncover(e, 1);
      e.ask_row = 0;
    }
  write_text(shown(prompt));
  if (question_mark) write_text("? ");
  const int row = cursor_row_;
  Echo& echo = echoes_[row - 1];
  echo.ask_row = ask_row;
  echo.ask_col = ask_col;
  echo.first = 0;
  echo.last = -1;
  std::copy_n(text_.begin() + (row - 1) * kTextCols, kTextCols, echo.under.begin());
  Question own = question_;
  if (own.top == 0)
    own = {row, ask_row == row ? ask_col : 1, row, kTextCols, question_.return_only};
  const Asking asking(*this, own);
  Bytes typed;
  for (;;) {
    show_caret(row, cursor_col_);
    host_.present(*this);
    std::optional<Key> k = host_.take_key(*this, kLineWaitMs);
    if (!k) continue;
    if (k->code == KeyCode::Return) break;
    if (k->code == KeyCode::Backspace) {
      if (typed.empty()) continue;
      typed.pop_back();
      cursor_col_ -= 1;
      uncover(echo, cursor_col_);
      continue;
    }
    if (k->code != KeyCode::Char) continue;
    auto c = static_cast<unsigned char>(k->ch);
    if (!is_key_char(c)) continue;
    if (cursor_col_ >= kTextCols) {
      beep();
      continue;
    }
    typed += k->ch;
    put_single(row, cursor_col_, c);
    cover(echo, cursor_col_);
    ++cursor_col_;
  }
  show_caret(0, 0);
  return typed;
}

// Asks until accept takes the typed line, then goes to a new line. The first
// refusal goes on the row below the typed line and the question is asked
// again on the row below that; every later refusal asks again in that same
// place. Where that would scroll the text, the refusal goes on row 25 and
// the question is asked again where it was first asked. Nothing here ever
// scrolls: after a line typed on row 25 the cursor stays on that row.
void Screen::ask(std::string_view prompt, bool question_mark,
                 const std::function<bool(const Bytes&)>& accept) {
  const int ask_row = cursor_row_, ask_col = cursor_col_;
  int again_row = 0, again_col = 0;
  for (;;) {
    const bool taken = accept(read_line(prompt, question_mark));
    const int typed_row = cursor_row_;
    if (taken) {
      if (typed_row < kTextRows) new_line();
      cursor_col_ = 1;
      return;
    }
    if (again_row == 0) {
      const Bytes refusal = "再入力してください"_sj;
      if (typed_row + 2 <= kTextRows) {
        new_line();
        print_line(refusal);
        again_row = cursor_row_;
        again_col = cursor_col_;
      } else {
        cursor_row_ = kTextRows;
        cursor_col_ = 1;
        write_text(shown(refusal));
        // Written over the typed line itself, it goes with that line.
        if (typed_row == kTextRows) {
          Echo& echo = echoes_[kTextRows - 1];
          for (int c = 1; c < cursor_col_ && c <= kTextCols; ++c) cover(echo, c);
        }
        again_row = ask_row;
        again_col = ask_col;
      }
    }
    cursor_row_ = again_row;
    cursor_col_ = again_col;
  }
}

Bytes Screen::input_text(std::string_view prompt) {
  std::optional<Bytes> answer;
  ask(prompt, true, [&](const Bytes& line) {
    answer = parse_text(line);
    return answer.has_value();
  });
  return *answer;
}

double Screen::input_number(std::string_view prompt, NumberKind kind, bool question_mark) {
  double value = 0;
  ask(prompt, question_mark, [&](const Bytes& line) {
    std::optional<double> v = parse_number(line);
    if (!v) return false;
    if (kind == NumberKind::Int32) {
      value = round_half_even(*v);
      return value >= -2147483648.0 && value <= 2147483647.0;
    }
    value = static_cast<float>(*v);
    return std::isfinite(*v) && std::isfinite(value);
  });
  return value;
}

void Screen::beep() {
  stats_.beeps += 1;
  host_.bell();
}

void Screen::pause(int k, std::int32_t wait_factor) {
  stats_.pause_counts += k;
  host_.begin_pause(*this);
  std::int64_t counts = std::int64_t{k} * wait_factor;
  if (counts < 1) return;
  host_.present(*this);
  host_.wait_us(counts * kMicrosecondsPerCount);
}

float Screen::rnd() {
  random_state_ =
      static_cast<std::uint32_t>((std::uint64_t{random_state_} * 0xFD43FD + 0xC39EC3) & 0xFFFFFF);
  return static_cast<float>(random_state_) / 16777216.0f;
}

// The seed's double bytes 4-5 and 6-7, XORed, replace the state's upper 16
// bits; its low byte stays.
void Screen::randomize(double seed) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &seed, sizeof bits);
  auto w1 = static_cast<std::uint32_t>((bits >> 32) & 0xFFFF);
  auto w2 = static_cast<std::uint32_t>((bits >> 48) & 0xFFFF);
  random_state_ = (((w1 ^ w2) << 8) | (random_state_ & 0xFF)) & 0xFFFFFF;
}

std::string Screen::clock_text() {
  const int s = whole_seconds(host_.local_time());
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

void Screen::end_program() { throw ProgramExit{0}; }

void Screen::fatal_error(int number) { throw FatalError{number}; }

// Written in colour 7 so that it can be read whatever colour the game had set.
void Screen::report_fatal(int number) {
  text_color_ = 7;
  new_line();
  print_line(fatal_message(number));
  // No statement addresses exist here; the error number stands in for one.
  char address[16];
  std::snprintf(address, sizeof address, "&H%04X", static_cast<unsigned>(number) & 0xFFFFu);
  print_line(Bytes("module=KOBARU4  at address ") + address);
  write_text(shown("何かキーを押してください"_sj));
  host_.present(*this);
  host_.wait_us(kReportSettleUs);
  host_.flush_keys();
  while (!host_.take_key(*this, kLineWaitMs)) host_.present(*this);
}

}  // namespace escort
