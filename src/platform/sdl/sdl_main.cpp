// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// escort: the game in a window.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/common/command_line.h"
#include "platform/common/kept_run.h"
#include "platform/common/key_script.h"
#include "platform/common/player_folders.h"
#include "platform/common/recording_host.h"
#include "platform/common/replay_host.h"
#include "platform/common/resume_host.h"
#include "platform/common/version.h"
#include "platform/sdl/ending_signals.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/window_loss.h"
#include "screen/screen.h"
#include "screen/translation.h"
#include "shell/program_flow.h"

namespace {

constexpr const char* kProgram = "escort";
// The display's connection broke under the game (the window system's own
// failure, not the game's).
constexpr int kDisplayLostStatus = 6;

constexpr escort::OptionSpec kOptions[] = {
    {"--here", "", "play in the current directory; its KIROKU.DAT must exist"},
    {"--fullscreen", "", "start in full screen"},
    {"--record", "FILE", "write every key the game takes to FILE, a new file"},
    {"--replay", "FILE",
     "play the key script FILE; Space or P pauses and goes on, . or Right gives one key "
     "while paused, F or + goes faster (pauses whole, a quarter, none), Esc hands the game "
     "to the keyboard"},
    {"--lang", "ja|en", "the language of the texts (default: the locale's)"},
    {"--help", "", "show this and end"},
    {"--version", "", "show the version and end"},
};

constexpr const char* kAbout =
    "A turn-based anti-submarine game: steer a destroyer and sink two U-boats with\n"
    "depth charges and the hedgehog. It keeps your results in\n"
    "$XDG_DATA_HOME/escort/KIROKU.DAT (~/.local/share/escort/ by default), made\n"
    "empty the first time, and saves F12 pictures in your pictures folder\n"
    "(XDG_PICTURES_DIR, else ~/Pictures, else beside the results). With --here it\n"
    "plays in the current directory, as the original game did: the KIROKU.DAT there\n"
    "must exist (it may be empty), and F12 pictures go there too.\n"
    "Without --here and --replay it keeps the game in progress in\n"
    "$XDG_STATE_HOME/escort/run (~/.local/state/escort/ by default), so that a\n"
    "closed window, a crash or a lost display takes up there at the next start.";

void say_waiting(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", kProgram, why.c_str());
}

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

// The identity of this build: a hash of the program's own bytes, so that a
// run kept by another build (whose keys may lead elsewhere) is not played.
std::string build_of_program() {
  std::FILE* in = std::fopen("/proc/self/exe", "rb");
  if (!in) return std::string("escort ") + escort::kVersion;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  unsigned char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
    for (std::size_t i = 0; i < got; ++i) hash = (hash ^ buffer[i]) * 1099511628211ull;
  std::fclose(in);
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return std::string("escort ") + escort::kVersion + " " + text;
}

// What the window says of a kept run it could not take up, or nothing.
const char* dropped_run_notice(escort::KeptRun found) {
  switch (found) {
    case escort::KeptRun::OtherBuild:
      return "escort: the game left unfinished was of another build and starts anew; the "
             "results are kept";
    case escort::KeptRun::Unreadable:
      return "escort: the game left unfinished could not be read and starts anew; the results "
             "are kept";
    case escort::KeptRun::ResultsChanged:
      return "escort: the game left unfinished began from other results and starts anew; the "
             "results are kept";
    case escort::KeptRun::None:
    case escort::KeptRun::Found:
      break;
  }
  return nullptr;
}

// Thrown at the hand-over when the run played again did not store what the
// results held: that run is not played on.
struct KeptRunRefused {};

}  // namespace

int main(int argc, char** argv) {
  escort::ignore_broken_pipes();
  escort::CommandLine args;
  try {
    args = escort::parse_command_line(kOptions, argc, argv);
  } catch (const escort::UsageError& e) {
    return usage(e.what());
  }
  if (args.has("--help")) {
    std::fputs(escort::help_text(kProgram, kAbout, kOptions).c_str(), stdout);
    return escort::flush_standard_output(kProgram) ? 0 : 1;
  }
  if (args.has("--version")) {
    std::printf("%s %s\n", kProgram, escort::kVersion);
    return escort::flush_standard_output(kProgram) ? 0 : 1;
  }
  const escort::Language language = language_of(args);

  // Everything the command line names is checked before a window opens.
  std::optional<escort::KeyScript> replay;
  if (std::optional<std::string> file = args.value("--replay")) {
    try {
      replay = escort::parse_key_script(escort::read_script_file(*file, say_waiting));
    } catch (const escort::ScriptFileError& e) {
      return usage(e.what());
    } catch (const escort::KeyScriptError& e) {
      return usage(escort::quote_text(*file) + ", " + e.what());
    }
    escort::report_script_cut(kProgram, escort::quote_text(*file), *replay);
  }
  std::optional<std::string> record_file = args.value("--record");
  int record_fd = -1;
  if (record_file) {
    try {
      record_fd = escort::create_recording_file(*record_file);
    } catch (const escort::RecordingError& e) {
      return usage(e.what());
    }
  }

  // Nothing was recorded when the game cannot start: the file made for it
  // goes again.
  std::error_code no_path;
  const std::string record_path =
      record_file ? std::filesystem::absolute(*record_file, no_path).string() : "";
  auto give_up = [&] {
    if (record_file) {
      close(record_fd);
      unlink(record_path.c_str());
    }
    return 1;
  };

  // The player's own folder, unless --here: the files named above are
  // already open, so only KIROKU.DAT and the pictures follow the change.
  // What can be checked is checked now; the folder is made only once the
  // window is there.
  const auto getenv = [](const char* name) { return std::getenv(name); };
  const std::filesystem::path here = std::filesystem::current_path(no_path);
  std::optional<std::string> data;
  std::string error;
  if (!args.has("--here")) {
    data = escort::data_folder(getenv);
    if (!data) {
      std::fprintf(stderr, "%s: HOME is not set to a directory; --here plays in this one\n",
                   kProgram);
      return give_up();
    }
    if (!escort::check_data_folder(*data, getenv, &error)) {
      std::fprintf(stderr, "%s: cannot keep the results in %s\n", kProgram, error.c_str());
      return give_up();
    }
  }

  // From here on a logout or Ctrl+C ends the game as the close button does.
  escort::catch_ending_signals();
  std::optional<escort::SdlHost> window;
  try {
    window.emplace(args.has("--fullscreen"));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: cannot open a window: %s\n", kProgram, e.what());
    return give_up();
  }
  if (data) {
    if (!escort::prepare_data_folder(*data, &error) || chdir(data->c_str()) != 0) {
      if (error.empty()) error = *data + ": " + std::strerror(errno);
      std::fprintf(stderr, "%s: cannot keep the results in %s\n", kProgram, error.c_str());
      window.reset();
      return give_up();
    }
    window->set_picture_folder([getenv, folder = *data] {
      std::string passed_over;
      std::string pictures = escort::pictures_folder(getenv, folder, &passed_over);
      if (!passed_over.empty()) std::fprintf(stderr, "%s: %s\n", kProgram, passed_over.c_str());
      return pictures;
    });
  } else {
    window->set_picture_folder(
        [folder = here.empty() ? std::string(".") : here.string()] { return folder; });
  }
  // The run in progress is kept in the state folder, unless --here (the
  // game as it was) or --replay (a recording watched, not a run played).
  std::string run_dir;
  int state_lock = -1;
  if (data && !replay) {
    const std::optional<std::string> state = escort::state_folder(getenv);
    if (!state || !escort::prepare_state_folder(*state, &error)) {
      std::fprintf(stderr, "%s: the game in progress is not kept: %s\n", kProgram,
                   state ? error.c_str() : "HOME is not set to a directory");
    } else if ((state_lock = escort::lock_state_folder(*state)) < 0) {
      std::fprintf(stderr,
                   "%s: the game in progress is not kept: another escort keeps its own in %s\n",
                   kProgram, state->c_str());
    } else {
      run_dir = *state + "/run";
    }
  }
  const std::string build = run_dir.empty() ? "" : build_of_program();

  int status;
  for (;;) {
    escort::KeyScript kept;
    escort::GameByGame games;
    std::string held;
    escort::KeptRun found = escort::KeptRun::None;
    if (!run_dir.empty()) {
      held = escort::results_held(run_dir);
      found = escort::take_kept_run(run_dir, build, held, kept, &games.from);
      if (const char* notice = dropped_run_notice(found)) {
        std::fprintf(stderr, "%s\n", notice);
        window->show_notice(notice);
      }
    }
    escort::Host* host = &*window;
    std::optional<escort::ResumeHost> resume;
    std::optional<escort::RecordingHost> keeping;
    if (!run_dir.empty()) {
      host = &resume.emplace(*host, std::move(kept), [&held, &run_dir](std::int64_t) {
        if (!escort::replay_kept_results(run_dir, held)) throw KeptRunRefused{};
      });
      const int fd = escort::keep_run(run_dir, build, found == escort::KeptRun::Found);
      if (fd >= 0) {
        host = &keeping.emplace(*host, fd);
        // Each new game is where the next start begins, with the state it
        // began from.
        games.next_game = [&keeping, &run_dir](const std::string& carried) {
          escort::keep_next_game(run_dir, keeping->written(), carried);
        };
      } else
        std::fprintf(stderr, "%s: the game in progress cannot be kept in %s\n", kProgram,
                     run_dir.c_str());
    }
    std::optional<escort::ReplayHost> replaying;
    if (replay) host = &replaying.emplace(*host, *window, std::move(*replay));
    std::optional<escort::RecordingHost> recording;
    if (record_file)
      host = &recording.emplace(*host, record_fd, [&window](const std::string& why) {
        window->show_notice("escort: the recording stopped: " + why);
      });

    escort::Screen screen(*host);
    screen.set_translation(escort::translation_for(language));
    try {
      status = escort::run_program(
          screen, data ? escort::ResultsLink::kRefused : escort::ResultsLink::kFollowed, &games);
    } catch (const KeptRunRefused&) {
      // The results are back as they were; the game starts anew, and so does
      // its recording.
      escort::drop_kept_run(run_dir);
      const char* notice = dropped_run_notice(escort::KeptRun::ResultsChanged);
      std::fprintf(stderr, "%s\n", notice);
      window->show_notice(notice);
      if (record_file) {
        recording.reset();
        record_fd = -1;
        unlink(record_path.c_str());
        try {
          record_fd = escort::create_recording_file(record_path);
        } catch (const escort::RecordingError& e) {
          std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
          record_file.reset();
        }
      }
      continue;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
      status = 1;
    }
    recording.reset();
    replaying.reset();
    keeping.reset();
    // Ended by the game itself: nothing to take up. Ended from outside, the
    // run stays for the next start.
    if (!run_dir.empty() && !window->asked_to_end()) escort::drop_kept_run(run_dir);
    break;
  }
  if (state_lock >= 0) close(state_lock);
  // A window that is gone is not ended: SDL would ask the X server about it
  // with Xlib's own handlers back, which print and exit(1).
  if (const escort::WindowLoss loss = escort::window_loss(); loss != escort::WindowLoss::kNone) {
    if (loss == escort::WindowLoss::kDisplayLost) {
      const char* display = std::getenv("DISPLAY");
      std::fprintf(stderr, "%s: the connection to the display %s was lost\n", kProgram,
                   escort::quote_text(display ? display : "").c_str());
      status = kDisplayLostStatus;
    } else {
      std::fprintf(stderr, "%s: the window was destroyed by another program\n", kProgram);
    }
    escort::die_of_ending_signal();
    std::fflush(nullptr);
    std::_Exit(status);
  }
  window.reset();
  escort::die_of_ending_signal();
  return status;
}
