// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The command line of both programs: long options from one table, from which
// the usage line and the --help text are made too, so every option is named
// and every mistake is reported the same way.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace escort {

struct OptionSpec {
  std::string_view name;   // "--keys"
  std::string_view value;  // "FILE"; "ja|en" allows only those; empty for a flag
  std::string_view help;   // one line for --help
};

// A command line that cannot be followed; what() says why in one line.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The options given, by name; a flag's value is empty. An option may be
// given once.
class CommandLine {
 public:
  bool has(std::string_view name) const { return values_.find(name) != values_.end(); }
  std::optional<std::string> value(std::string_view name) const;
  void set(std::string_view name, std::string value) {
    values_[std::string(name)] = std::move(value);
  }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// Reads argv[1..argc-1]: "--name VALUE" or "--name=VALUE" for an option
// with a value, "--name" for a flag. Anything else is a UsageError.
CommandLine parse_command_line(std::span<const OptionSpec> options, int argc,
                               const char* const* argv);

// "usage: PROGRAM [--keys FILE] [--snap-pauses] ..." with a line end, in
// lines of at most 80 columns: a line that goes on is indented under the
// first option.
std::string usage_line(std::string_view program, std::span<const OptionSpec> options);

// The usage, what the program does (ABOUT, in lines of its own), and each
// option with its help, the help going on in its own column past 80 columns.
std::string help_text(std::string_view program, std::string_view about,
                      std::span<const OptionSpec> options);

// Reports a bad command line on standard error: "PROGRAM: PROBLEM", then
// the usage line. Returns the status for it, 2.
int report_usage_error(std::string_view program, std::span<const OptionSpec> options,
                       std::string_view problem);

// Writes out what standard output still holds. When it could not all be
// written (a full disk, /dev/full), says so on standard error as coreutils
// programs do, "PROGRAM: write error: REASON", and returns false.
bool flush_standard_output(std::string_view program);

// From now on a write to a pipe nobody reads (escort --help | true) fails
// with EPIPE, which flush_standard_output reports, instead of killing the
// program without a word.
void ignore_broken_pipes();

// Text from outside (an argument, a token of a script) as a message quotes
// it: in double quotes, at most 40 characters, then "..."; control bytes,
// backslashes and bytes that are no UTF-8 written as \xNN or \\, every
// other character that is no printable ASCII as \uXXXX (\UXXXXXXXX past
// U+FFFF), so the message stays one readable line and shows what it holds.
std::string quote_text(std::string_view text);

}  // namespace escort
