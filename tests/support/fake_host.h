// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// A host for unit tests: keys come from a list, time does not pass, the
// clock is fixed, and everything the game asks of the machine is counted.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "printers.h"
#include "screen/host.h"
#include "screen/screen.h"
#include "screen/text_codec.h"

namespace escort::testing {

class FakeHost : public Host {
 public:
  // Queues the keys of a plain string: '\r' is Return, '\b' Backspace; the
  // cursor keys are queued with press().
  void type(const std::string& keys) {
    for (char c : keys) {
      if (c == '\r')
        keys_.push_back({KeyCode::Return, 0});
      else if (c == '\b')
        keys_.push_back({KeyCode::Backspace, 0});
      else
        keys_.push_back({KeyCode::Char, c});
    }
  }
  void press(KeyCode code) { keys_.push_back({code, 0}); }
  bool keys_left() const { return !keys_.empty(); }

  void present(const Screen&) override { ++presents; }
  std::optional<Key> take_key(const Screen& screen, int) override {
    ++asks;
    carets.emplace_back(screen.caret_row(), screen.caret_col());
    if (!keys_.empty()) questions.push_back(screen.question());
    if (keys_.empty()) {
      // A test that runs out of keys would wait for ever: end it instead.
      if (++empty_asks > 1000) throw ProgramExit{3};
      return std::nullopt;
    }
    Key k = keys_.front();
    keys_.pop_front();
    return k;
  }
  void flush_keys() override { ++flushes; }
  void wait_us(std::int64_t us) override { waited_us += us; }
  void bell() override { ++bells; }
  LocalTime local_time() override { return time; }
  void file_in_use(std::string_view, bool in_use) override {
    in_use_notices.emplace_back(in_use, waited_us);
  }
  void result_not_stored(int number) override { not_stored = number; }

  LocalTime time{};
  // Where the screen showed line input's caret at each ask for a key.
  std::vector<std::pair<int, int>> carets;
  // What the wait asked when each key was handed over.
  std::vector<Question> questions;
  int presents = 0, asks = 0, empty_asks = 0, flushes = 0, bells = 0;
  std::int64_t waited_us = 0;
  // Each file_in_use: whether in use, and waited_us at that moment.
  std::vector<std::pair<bool, std::int64_t>> in_use_notices;
  int not_stored = 0;

 private:
  std::deque<Key> keys_;
};

// Text row r from column c on, as UTF-8 with trailing blanks removed; a half
// of a double-byte character whose other half is gone reads as a blank.
inline std::string text_at(const Screen& s, int row, int col = 1) {
  std::string bytes;
  for (int c = col; c <= kTextCols; ++c) {
    const Cell& cell = s.cell(row, c);
    bytes += cell.kind == CellKind::Orphan ? ' ' : static_cast<char>(cell.byte);
  }
  while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
  return utf8_of(bytes);
}

}  // namespace escort::testing
