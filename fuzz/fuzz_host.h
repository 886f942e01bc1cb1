// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// A host that types the fuzzer's bytes as keys and ends the run when they
// are used up, so a fuzz input can never wait for ever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "screen/errors.h"
#include "screen/host.h"
#include "screen/screen.h"

namespace escort::fuzz {

class BytesHost : public Host {
 public:
  // The keys of the next input.
  void type(const std::uint8_t* data, std::size_t size) {
    data_ = data;
    size_ = size;
    next_ = 0;
  }

  void present(const Screen&) override {}
  // Bytes 1-4 are the cursor keys, CR and LF Return, BS and DEL Backspace;
  // every other byte is typed as it is, also where no keyboard types it.
  // While line input waits, its caret is on the grid.
  std::optional<Key> take_key(const Screen& screen, int) override {
    if (screen.caret_row() != 0 && (screen.caret_row() < 1 || screen.caret_row() > kTextRows ||
                                    screen.caret_col() < 1 || screen.caret_col() > kTextCols))
      std::abort();
    if (next_ == size_) throw ProgramExit{3};
    auto b = data_[next_++];
    switch (b) {
      case 1:
        return Key{KeyCode::Up, 0};
      case 2:
        return Key{KeyCode::Down, 0};
      case 3:
        return Key{KeyCode::Left, 0};
      case 4:
        return Key{KeyCode::Right, 0};
      case '\r':
      case '\n':
        return Key{KeyCode::Return, 0};
      case 8:
      case 127:
        return Key{KeyCode::Backspace, 0};
      default:
        return Key{KeyCode::Char, static_cast<char>(b)};
    }
  }
  void flush_keys() override {}
  void wait_us(std::int64_t) override {}
  void bell() override {}
  LocalTime local_time() override { return {}; }

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t next_ = 0;
};

}  // namespace escort::fuzz
