// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// escort-headless: the game on an in-memory screen, keys from a script.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/common/command_line.h"
#include "platform/common/key_script.h"
#include "platform/common/version.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/snapshot.h"
#include "screen/screen.h"
#include "screen/translation.h"
#include "shell/program_flow.h"

namespace {

constexpr const char* kProgram = "escort-headless";
// The runner itself failed (no memory, its standard output not written).
constexpr int kRunnerFailed = 4;
// A snapshot could not be written.
constexpr int kSnapshotFailed = 5;

// One table for the parser, the usage error and the help text, so an option added here reaches all
// three. An empty second field marks an option without a value.
constexpr escort::OptionSpec kOptions[] = {
    {"--keys", "FILE", "the key script (default: standard input)"},
    {"--clock", "HH:MM:SS", "the time of day until the script sets it (default 00:00:00)"},
    {"--snap-dir", "DIR", "where snapshots go (default: here; made when missing)"},
    {"--lang", "ja|en", "the language of the texts (default ja)"},
    {"--snap-pauses", "", "also a snapshot pause-N as every pause begins"},
    {"--help", "", "show this and end"},
    {"--version", "", "show the version and end"},
};

constexpr const char* kAbout =
    "Runs the game of escort without a window: keys from a script, snapshots of\n"
    "the screen as text and PNG, no real time. The game runs in the current\n"
    "directory; KIROKU.DAT is read and appended there.";

// Stays at zero until run() has finished with the game, so an exit line printed after an earlier
// failure shows zeros.
struct Counts {
  std::int64_t keys = 0, beeps = 0, pause_counts = 0;
};

void say_waiting(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", kProgram, why.c_str());
}

int usage(std::string_view problem) {
  return escort::report_usage_error(kProgram, kOptions, problem);
}

// A --snap-pauses snapshot would overwrite it without a word.
bool pause_snapshot_name(const std::string& name) {
  constexpr std::string_view prefix = "pause-";
  // The length test keeps a bare "pause-" allowed: its empty tail has no non-digit either and
  // would otherwise pass the test below. "pause-12" is taken for a pause snapshot, "pause-1a" is
  // not.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  return name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

// How the run ended: its status, and whether the game ran, so that the
// exit line is due (not after --help, --version or bad arguments).
struct Ending {
  int status;
  bool ran;
};

// Checks the arguments, the script and the snapshot directory before it builds the host, so each
// ending with ran false comes before the game has started. counts is written only on the last
// path, once the game is over.
Ending run(int argc, char** argv, Counts& counts) {
  escort::CommandLine args;
  try {
    args = escort::parse_command_line(kOptions, argc, argv);
  } catch (const escort::UsageError& e) {
    return {usage(e.what()), false};
  }
  if (args.has("--help")) {
    std::fputs(escort::help_text(kProgram, kAbout, kOptions).c_str(), stdout);
    // The flush decides the status: help that did not reach standard output ends with 4 instead of
    // 0.
    return {escort::flush_standard_output(kProgram) ? 0 : kRunnerFailed, false};
  }
  if (args.has("--version")) {
    std::printf("%s %s\n", kProgram, escort::kVersion);
    return {escort::flush_standard_output(kProgram) ? 0 : kRunnerFailed, false};
  }

  escort::LocalTime clock;
  const std::string clock_text = args.value("--clock").value_or("00:00:00");
  if (!escort::parse_clock(clock_text, clock)) {
    return {usage("--clock wants HH:MM:SS, not " + escort::quote_text(clock_text)), false};
  }
  // Japanese unless told: a script gives the same screens wherever it runs.
  const escort::Language language = escort::parse_language(args.value("--lang").value_or("ja"))
                                        .value_or(escort::Language::Japanese);
  const bool snap_pauses = args.has("--snap-pauses");

  // Without --keys this stays empty, which stands for standard input both in the name used for
  // messages and in the read.
  const std::optional<std::string> keys_file = args.value("--keys");
  escort::KeyScript script;
  const std::string script_name =
      keys_file ? escort::quote_text(*keys_file) : std::string("standard input");
  // A ScriptFileError is reported as it stands, while a KeyScriptError gets the script's name put
  // before it. Both end as usage errors, before any snapshot directory is made.
  try {
    script = escort::parse_key_script(escort::read_script_file(keys_file, say_waiting));
  } catch (const escort::ScriptFileError& e) {
    return {usage(e.what()), false};
  } catch (const escort::KeyScriptError& e) {
    return {usage(script_name + ", " + e.what()), false};
  }
  // This report and the name check after it read the script, so they must come before it is moved
  // into the host.
  escort::report_script_cut(kProgram, script_name, script);
  if (snap_pauses)
    for (const escort::NamedSnapshot& s : script.snapshots)
      if (pause_snapshot_name(s.name))
        return {usage("line " + std::to_string(s.line) + ": the snapshot " + s.name +
                      " is one of --snap-pauses"),
                false};

  const std::filesystem::path snap_dir = args.value("--snap-dir").value_or(".");
  std::error_code ec;
  // A failure here is not final, because is_directory() decides. That call sets ec anew; if ec is
  // clear and the answer is still no, something other than a directory stands at the path.
  std::filesystem::create_directories(snap_dir, ec);
  if (!std::filesystem::is_directory(snap_dir, ec)) {
    return {usage("cannot use the snapshot directory " + escort::quote_text(snap_dir.string()) +
                  (ec ? ": " + ec.message() : std::string(": not a directory"))),
            false};
  }

  // Declared before the screen that is built on it, so it is destroyed after the screen.
  escort::HeadlessHost host(std::move(script), clock, snap_dir, snap_pauses);
  escort::Screen screen(host);
  screen.set_translation(escort::translation_for(language));
  int status;
  // The handlers go from special to general: bad_alloc and SnapshotError both derive from
  // std::exception, and placed after it they would never be reached, so a failed snapshot would
  // end with 4 instead of 5.
  try {
    status = escort::run_program(screen);
    // Inside the try, so that a failure to write the last snapshot also sets the status. When the
    // script ran out, the host has already written "final" and this does nothing.
    host.finish(screen);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: out of memory\n", kProgram);
    status = kRunnerFailed;
  } catch (const escort::SnapshotError& e) {
    std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
    status = kSnapshotFailed;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
    status = kRunnerFailed;
  }
  // Reached after a caught failure too, so the exit line still tells how many keys the game had
  // taken by then.
  counts = {host.keys_taken(), screen.stats().beeps, screen.stats().pause_counts};
  return {status, true};
}

}  // namespace

int main(int argc, char** argv) {
  escort::ignore_broken_pipes();
  Counts counts;
  // Holds if run() throws bad_alloc before it returns: the status is then 4 and the exit line is
  // still printed.
  Ending ending{kRunnerFailed, true};
  try {
    ending = run(argc, argv, counts);
  } catch (const std::bad_alloc&) {
    // Before the game began: reading the script, say.
    std::fprintf(stderr, "%s: out of memory\n", kProgram);
  }
  // A usage error, --help or --version prints no exit line, so a caller can tell from its absence
  // that no game was run.
  if (ending.ran)
    std::printf("exit=%d keys=%lld beeps=%lld pause_counts=%lld\n", ending.status,
                static_cast<long long>(counts.keys), static_cast<long long>(counts.beeps),
                static_cast<long long>(counts.pause_counts));
  // The exit line is what a caller reads: lost, the run has failed.
  if (ending.ran && !escort::flush_standard_output(kProgram)) return kRunnerFailed;
  return ending.status;
}
