// The headless runner's key script and clock argument.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screen/host.h"

namespace escort {

// One step of a key script: a key to hand over, or a snapshot to take.
struct ScriptStep {
  bool is_snapshot = false;
  Key key{};
  std::string snapshot;  // the snapshot's name
};

// A script that cannot be run, with the line it went wrong on.
struct KeyScriptError : std::runtime_error {
  KeyScriptError(int line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what), line(line) {}
  int line;
};

// Reads a UTF-8 key script: each character is one key; line ends and tabs
// are ignored; a line whose first character is '#' is a comment; the tokens
// <RET> <UP> <DOWN> <LEFT> <RIGHT> <SP> <BS> <LT> are keys and <snap:NAME>
// a snapshot. Anything else that is not a key of the keyboard is an error.
std::vector<ScriptStep> parse_key_script(std::string_view utf8);

// "HH:MM:SS" as a time of day; false when it is not one.
bool parse_clock(std::string_view text, LocalTime& out);

}  // namespace escort
