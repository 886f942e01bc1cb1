// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Scenario tests: a key script run through escort-headless in a fresh
// directory, and what it left behind (snapshots, KIROKU.DAT, the exit line).
//
//   Scenario s = run_headless("<RET><snap:briefing>1");
//   EXPECT_EQ(s.status, 3);
//   EXPECT_EQ(s.text_at("briefing", 5, 16, 12), "あなたは輸送");
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace escort::testing {

class Scenario {
 public:
  Scenario() = default;
  Scenario(Scenario&& other) noexcept;
  Scenario& operator=(Scenario&&) = delete;
  // Removes the run's directory, unless the test has failed or
  // ESCORT_KEEP_SCENARIOS is set (the path is then printed).
  ~Scenario();

  // The process's exit status (-1 when it did not exit normally).
  int status = -1;
  // The exit line "exit=S keys=N beeps=B pause_counts=P"; summary_ok is
  // false when stdout held no such single line.
  bool summary_ok = false;
  int summary_exit = -1;
  long long keys = -1, beeps = -1, pause_counts = -1;
  std::string out, err;       // standard output and standard error
  long max_rss_kb = -1;       // the most memory the process held
  std::filesystem::path dir;  // the run's current directory

  bool has_snapshot(const std::string& name) const;
  // NAME.txt as its 25 lines of UTF-8 (a failure and empty lines when absent).
  std::vector<std::string> text(const std::string& name) const;
  // Row r (1-25) of NAME.txt.
  std::string row(const std::string& name, int r) const;
  // The width columns of row r from column col (1-80), in UTF-8: a
  // double-byte character counts two columns, trailing blanks count too.
  std::string text_at(const std::string& name, int r, int col, int width) const;
  // NAME.attr as its 25 lines of 80 base-32 digits.
  std::vector<std::string> attr(const std::string& name) const;
  // The text colour code (0-31) of the cell at row r, column col.
  int attr_at(const std::string& name, int r, int col) const;
  std::filesystem::path png_path(const std::string& name) const;
  // KIROKU.DAT's bytes after the run, or nullopt when there is none.
  std::optional<std::string> kiroku() const;

 private:
  std::filesystem::path snap_dir() const { return dir / "snaps"; }
  bool keep_ = false;
};

// Runs escort-headless with the key script keys and the given clock in a new
// temporary directory, where KIROKU.DAT holds kiroku (no file when nullopt)
// and snapshots go to its "snaps" subdirectory. A run taking longer than
// timeout_s seconds is killed (status -1).
Scenario run_headless(const std::string& keys, const std::string& clock = "00:00:00",
                      std::optional<std::string> kiroku = std::string(), int timeout_s = 60);

// The same with more arguments for the runner, e.g. {"--lang", "en"}.
Scenario run_headless_with(const std::vector<std::string>& more, const std::string& keys,
                           const std::string& clock = "00:00:00",
                           std::optional<std::string> kiroku = std::string(), int timeout_s = 60);

// Runs escort-headless with these arguments (and nothing on standard input)
// in a new temporary directory holding an empty KIROKU.DAT.
Scenario run_headless_args(const std::vector<std::string>& args, int timeout_s = 60);

// How run_program runs a program.
struct RunOptions {
  int timeout_s = 60;
  // The most address space it may take, in bytes; 0 for no limit.
  std::uint64_t address_space = 0;
  // Variables removed from its environment.
  std::vector<std::string> unset_env;
  // Variables set in its environment: name, value.
  std::vector<std::pair<std::string, std::string>> set_env;
  // Where its standard output goes instead of stdout.txt (/dev/full, say).
  std::string stdout_path;
  // SIGTERM after this many milliseconds (0: never); a program that dies of
  // it has status -1, as any killed one.
  int terminate_after_ms = 0;
  // Standard output a pipe that nobody reads (`escort --help | true`).
  bool stdout_unread_pipe = false;
  // Files made in the run's directory before it starts: name, bytes.
  std::vector<std::pair<std::string, std::string>> files = {{"KIROKU.DAT", ""}};
};

// Runs the program at path with these arguments (nothing on standard input)
// in a new temporary directory.
Scenario run_program(const std::string& path, const std::vector<std::string>& args,
                     const RunOptions& options = {});

// Replaces this process (a child just forked) by the program, args[0], with
// the arguments that follow; a cross build's through its emulator. Returns
// only when the program could not be started.
void exec_program(const std::vector<std::string>& args);

// The longest line of a program's ASCII output, in columns: --help and the
// usage fit in a terminal's 80.
std::size_t widest_line(const std::string& text);

}  // namespace escort::testing
