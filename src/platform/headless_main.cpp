// escort-headless: the game on an in-memory screen, keys from a script.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/headless_host.h"
#include "platform/headless_script.h"
#include "screen/errors.h"
#include "screen/screen.h"
#include "shell/program_flow.h"

namespace {

constexpr int kBadArguments = 2;
// The runner itself failed (a snapshot could not be written).
constexpr int kRunnerFailed = 4;

int usage(const std::string& problem) {
  std::fprintf(stderr,
               "escort-headless: %s\n"
               "usage: escort-headless [--keys FILE] [--clock HH:MM:SS] [--snap-dir DIR]\n",
               problem.c_str());
  return kBadArguments;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> keys_file;
  std::string clock_text = "00:00:00";
  std::filesystem::path snap_dir = ".";
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg != "--keys" && arg != "--clock" && arg != "--snap-dir")
      return usage("unknown argument \"" + std::string(arg) + "\"");
    if (i + 1 >= argc) return usage(std::string(arg) + " needs a value");
    // The next argument is taken as the value whatever it looks like: "--keys --clock" names a
    // file called "--clock". An option given twice keeps its last value.
    std::string value = argv[++i];
    if (arg == "--keys")
      keys_file = value;
    else if (arg == "--clock")
      clock_text = value;
    else
      snap_dir = value;
  }

  escort::LocalTime clock;
  if (!escort::parse_clock(clock_text, clock))
    return usage("--clock wants HH:MM:SS, not \"" + clock_text + "\"");

  std::string script_text;
  if (keys_file) {
    // Binary mode leaves the line ends as they are; parse_key_script() sorts them out itself.
    std::ifstream in(*keys_file, std::ios::binary);
    if (!in) return usage("cannot read the key script " + *keys_file);
    script_text.assign(std::istreambuf_iterator<char>(in), {});
  } else {
    std::ostringstream all;
    // Empty input sets the failbit of this stream, but str() still gives an empty text, which
    // parses to a script without steps.
    all << std::cin.rdbuf();
    script_text = all.str();
  }
  std::vector<escort::ScriptStep> script;
  try {
    script = escort::parse_key_script(script_text);
  } catch (const escort::KeyScriptError& e) {
    return usage((keys_file ? *keys_file : std::string("standard input")) + ", " + e.what());
  }

  std::error_code ec;
  // The error-code form does not throw when the directory cannot be made; the check that follows
  // decides whether the path can be used.
  std::filesystem::create_directories(snap_dir, ec);
  if (!std::filesystem::is_directory(snap_dir))
    return usage("cannot use the snapshot directory " + snap_dir.string());

  escort::HeadlessHost host(std::move(script), clock, snap_dir);
  escort::Screen screen(host);
  int status;
  // Two levels, because ProgramExit is an ordinary ending that supplies the status and must still
  // go on to finish(). Other exceptions derived from std::exception, from the game or from
  // finish(), skip to the outer handler and give 4.
  try {
    try {
      status = escort::run_program(screen);
    } catch (const escort::ProgramExit& e) {
      status = e.status;
    }
    // Does nothing if take_key() already wrote "final" on running out of keys.
    host.finish(screen);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "escort-headless: %s\n", e.what());
    status = kRunnerFailed;
  }
  // Printed after a runner failure as well, with the counts reached so far.
  std::printf("exit=%d keys=%lld beeps=%lld pause_counts=%lld\n", status,
              static_cast<long long>(host.keys_taken()),
              static_cast<long long>(screen.stats().beeps),
              static_cast<long long>(screen.stats().pause_counts));
  return status;
}
