// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Key scripts: what escort-headless reads, escort --record writes and
// escort --replay plays; and the runner's clock argument.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screen/host.h"

namespace escort {

// Scripts longer than this are refused: a script is held in memory whole.
inline constexpr std::size_t kMaxScriptBytes = 16u << 20;

enum class StepKind : std::uint8_t { Key, Snapshot, Clock };

// One step of a key script: a key to hand over, or the next of the script's
// snapshots or clock settings. Three bytes, as a script may hold millions.
struct ScriptStep {
  StepKind kind = StepKind::Key;
  Key key{};
};

// The longest snapshot name: its files, NAME.attr and the temporary name
// one is written under (some 30 characters more), fit in a file name of 255.
inline constexpr std::size_t kMaxSnapshotName = 200;

struct NamedSnapshot {
  std::string name;
  int line = 0;  // where the script asks for it
};

// Where a script that ends inside a token (a recording cut by a full disk)
// stops: its line, and the start of the token that is cut.
struct ScriptCut {
  int line = 0;
  std::string token;
};

struct KeyScript {
  std::vector<ScriptStep> steps;
  std::vector<NamedSnapshot> snapshots;  // of the Snapshot steps, in order
  std::vector<LocalTime> clocks;         // of the Clock steps, in order
  std::optional<ScriptCut> cut;          // the steps are those before it
};

// A script that cannot be run, with the line it went wrong on.
struct KeyScriptError : std::runtime_error {
  KeyScriptError(int line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what), line(line) {}
  int line;
};

// Reads a UTF-8 key script: each character is one key; line ends and tabs
// are ignored; a line whose first character is '#' is a comment; the tokens
// <RET> <UP> <DOWN> <LEFT> <RIGHT> <SP> <BS> <LT> are keys, <snap:NAME> a
// snapshot and <clock:HH:MM:SS> a clock setting. Anything else that is not
// a key of the keyboard is an error, but for the start of a token at the
// very end of the text, with no line end after it: a recording cut there
// plays to that point (see KeyScript::cut).
KeyScript parse_key_script(std::string_view utf8);

// "PROGRAM: WHAT, line N: ..." on standard error when the script ends
// inside a token; nothing otherwise.
void report_script_cut(std::string_view program, std::string_view what, const KeyScript& script);

// The key as a script writes it: <RET>, <UP>, <SP>, <LT> for '<', the
// character itself otherwise.
std::string key_token(const Key& key);

// "HH:MM:SS" as a time of day; false when it is not one.
bool parse_clock(std::string_view text, LocalTime& out);
// The time of day as "HH:MM:SS".
std::string clock_string(const LocalTime& t);

// A script file that cannot be read; what() says why.
struct ScriptFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The bytes of the script at path, or of standard input without one: the
// whole of it, up to kMaxScriptBytes. Throws ScriptFileError. A path that
// names a FIFO waits for a program to write it; `waiting` is told so first,
// in words for standard error.
std::string read_script_file(const std::optional<std::string>& path,
                             const std::function<void(const std::string&)>& waiting = {});

// Plays a script as the game asks: the steps in order, each clock setting
// as it is passed; and, when the game reads the clock, every clock setting
// that stands before the next key first.
class ScriptPlayer {
 public:
  struct Step {
    StepKind kind = StepKind::Key;
    Key key{};
    const std::string* snapshot = nullptr;  // the name, for a Snapshot
  };

  // clock: what the clock reads before the script sets it.
  ScriptPlayer(KeyScript script, LocalTime clock);

  // The next step, or nothing after the last.
  std::optional<Step> take();
  // The clock as the game reads it now.
  LocalTime read_clock();
  bool used_up() const { return next_ == script_.steps.size(); }

 private:
  KeyScript script_;
  std::size_t next_ = 0, next_snapshot_ = 0, next_clock_ = 0;
  LocalTime clock_;
};

}  // namespace escort
