// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The small interface between the screen model and the machine it runs on.
// Three hosts implement it (the SDL window, the headless runner, the browser
// page), and the recording and replaying hosts wrap one of them. The game
// sees nothing else of the machine but its results file, which makes its own
// system calls (records/results_file.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace escort {

class Screen;

// One key as the player typed it.
enum class KeyCode : std::uint8_t { Char, Return, Backspace, Up, Down, Left, Right };

struct Key {
  KeyCode code = KeyCode::Char;
  char ch = 0;  // the character for KeyCode::Char: is_key_char
};

// The characters a key gives the game: printable ASCII, the blank included.
constexpr bool is_key_char(int c) { return c >= 0x20 && c <= 0x7E; }

struct LocalTime {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

constexpr int kSecondsPerDay = 24 * 3600;

// The time of day in whole seconds as the game reads the clock: half a
// second or more counts as the next one, and 23:59:59.50 is midnight.
constexpr int whole_seconds(const LocalTime& t) {
  return (t.hour * 3600 + t.minute * 60 + t.second + (t.hundredths >= 50 ? 1 : 0)) % kSecondsPerDay;
}

class Host {
 public:
  virtual ~Host() = default;

  // Shows the screen's current picture. Called at every wait (key poll, line
  // input, pause, fatal report), never once per drawing operation.
  virtual void present(const Screen& screen) = 0;

  // The game asks for a key: the oldest key that has arrived, or nothing.
  // With wait_ms > 0 and no key waiting, waits up to that long for one, so an
  // empty poll does not spin the processor.
  virtual std::optional<Key> take_key(const Screen& screen, int wait_ms) = 0;

  // Empties the key queue (the fatal error report does this).
  virtual void flush_keys() = 0;

  // Waits this long; keys typed meanwhile are queued in order.
  virtual void wait_us(std::int64_t microseconds) = 0;

  // A pause begins, whatever its length (the headless runner can take a
  // snapshot of what it shows).
  virtual void begin_pause(const Screen&) {}

  // Starts one short tone and returns.
  virtual void bell() = 0;

  virtual LocalTime local_time() = 0;

  // Waits this long in real time, even where pauses take none: the game
  // waits for something outside it. Keys typed meanwhile are queued.
  virtual void wait_outside_us(std::int64_t microseconds) { wait_us(microseconds); }

  // The file name is held by another program and the game has been waiting
  // for it a while (in_use), or no longer waits for it.
  virtual void file_in_use(std::string_view /*name*/, bool /*in_use*/) {}

  // The program is ending before its battle's result could be stored (the
  // window closed, a signal), and storing it now failed with this fatal
  // error.
  virtual void result_not_stored(int /*number*/) {}
};

}  // namespace escort
