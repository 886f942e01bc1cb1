// escort: the game in a window.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/common/command_line.h"
#include "platform/common/key_script.h"
#include "platform/common/recording_host.h"
#include "platform/common/replay_host.h"
#include "platform/common/version.h"
#include "platform/sdl/sdl_host.h"
#include "screen/screen.h"
#include "screen/translation.h"
#include "shell/program_flow.h"

namespace {

constexpr const char* kProgram = "escort";

constexpr escort::OptionSpec kOptions[] = {
    {"--fullscreen", "", "start in full screen"},
    {"--record", "FILE", "write every key the game takes to FILE, a new file"},
    {"--replay", "FILE", "play the key script FILE; Esc hands the game to the keyboard"},
    {"--lang", "ja|en", "the language of the texts (default: the locale's)"},
    {"--help", "", "show this and end"},
    {"--version", "", "show the version and end"},
};

constexpr const char* kAbout =
    "A turn-based anti-submarine game: steer a destroyer and sink two U-boats with\n"
    "depth charges and the hedgehog. It runs in the current directory and keeps\n"
    "its results there, in KIROKU.DAT, which must exist (it may be empty).";

int usage(std::string_view problem) {
  return escort::report_usage_error(kProgram, kOptions, problem);
}

// The language of the texts: --lang, else the locale's, as gettext programs
// read it.
escort::Language language_of(const escort::CommandLine& args) {
  if (std::optional<std::string> lang = args.value("--lang"))
    if (std::optional<escort::Language> named = escort::parse_language(*lang)) return *named;
  return escort::language_of_environment([](const char* name) { return std::getenv(name); });
}

}  // namespace

int main(int argc, char** argv) {
  escort::CommandLine args;
  try {
    args = escort::parse_command_line(kOptions, argc, argv);
  } catch (const escort::UsageError& e) {
    return usage(e.what());
  }
  if (args.has("--help")) {
    std::fputs(escort::help_text(kProgram, kAbout, kOptions).c_str(), stdout);
    return 0;
  }
  if (args.has("--version")) {
    std::printf("%s %s\n", kProgram, escort::kVersion);
    return 0;
  }
  const escort::Language language = language_of(args);

  // Everything the command line names is checked before a window opens.
  std::optional<escort::KeyScript> replay;
  if (std::optional<std::string> file = args.value("--replay")) {
    try {
      replay = escort::parse_key_script(escort::read_script_file(*file));
    } catch (const escort::ScriptFileError& e) {
      return usage(e.what());
    } catch (const escort::KeyScriptError& e) {
      return usage(escort::quote_text(*file) + ", " + e.what());
    }
  }
  const std::optional<std::string> record_file = args.value("--record");
  int record_fd = -1;
  if (record_file) {
    try {
      record_fd = escort::create_recording_file(*record_file);
    } catch (const escort::RecordingError& e) {
      return usage(e.what());
    }
  }

  std::optional<escort::SdlHost> window;
  try {
    window.emplace(args.has("--fullscreen"));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: cannot open a window: %s\n", kProgram, e.what());
    if (record_file) {
      // Nothing was recorded: the file made for it goes again.
      close(record_fd);
      unlink(record_file->c_str());
    }
    return 1;
  }
  escort::Host* host = &*window;
  std::optional<escort::ReplayHost> replaying;
  if (replay) host = &replaying.emplace(*host, *window, std::move(*replay));
  std::optional<escort::RecordingHost> recording;
  if (record_file) host = &recording.emplace(*host, record_fd);

  escort::Screen screen(*host);
  screen.set_translation(escort::translation_for(language));
  try {
    return escort::run_program(screen);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
    return 1;
  }
}
