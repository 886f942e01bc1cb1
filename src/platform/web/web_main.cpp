// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// escort in the browser: the game on the page's canvas. The page passes its
// parameters as arguments: ?clock=HH:MM:SS stops the clock at that time,
// ?pauses=0 makes pauses take no time, as in escort-headless, and ?lang=en
// shows the texts in English (Japanese without it). A page that watches a
// recording passes --watch FILE: the game then plays that recording's keys
// and clock, with the results folder in memory.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/common/command_line.h"
#include "platform/common/kept_run.h"
#include "platform/common/key_script.h"
#include "platform/common/page_contract.h"
#include "platform/common/recording_host.h"
#include "platform/common/resume_host.h"
#include "platform/web/watch_host.h"
#include "platform/web/web_host.h"
#include "records/results_file.h"
#include "screen/errors.h"
#include "screen/screen.h"
#include "screen/translation.h"
#include "shell/program_flow.h"

// Says on the page why the game cannot start.
EM_JS(void, page_refuse, (const char* why), { Module.escortPage.refuse(UTF8ToString(why)); });

// The identity of this build (of its game code), into out: the SHA-256 of
// escort.wasm, written into escort.js after the link (build_id.cmake).
EM_JS(void, page_build_id, (char* out, int size),
      { stringToUTF8('@ESCORT_BUILD_ID@', out, size); });

// What became of the run the page kept (page::KeptRunNews); keys: how many
// were replayed.
EM_JS(void, page_kept_run, (int what, double keys), { Module.escortPage.keptRun(what, keys); });

// KIROKU.DAT cannot be read: the page offers to save a copy and start afresh.
EM_JS(void, page_results_damaged, (), { Module.escortPage.resultsDamaged(); });

// The watched program ended with this status; never resolves.
EM_ASYNC_JS(void, page_watch_done, (int status), { await Module.escortPage.watchDone(status); });

namespace {

// The status the page shows for a failure of the page itself.
constexpr int kPageFailed = 4;

// Thrown at the hand-over when the run played again did not store what the
// results held: that run is not played on.
struct KeptRunRefused {};

// What the reading rule refuses (error 62, 6 or 7) the game can only stop at.
bool results_damaged(const std::string& bytes) {
  try {
    escort::parse_results(bytes);
    return false;
  } catch (const escort::FatalError&) {
    return true;
  }
}

// What the page is told of a kept run that is not played again, if anything.
std::optional<escort::page::KeptRunNews> news_of(escort::KeptRun found) {
  switch (found) {
    case escort::KeptRun::OtherBuild:
      return escort::page::KeptRunNews::OtherBuild;
    case escort::KeptRun::Unreadable:
      return escort::page::KeptRunNews::Unreadable;
    case escort::KeptRun::ResultsChanged:
      return escort::page::KeptRunNews::ResultsChanged;
    case escort::KeptRun::None:
    case escort::KeptRun::Found:
      break;
  }
  return std::nullopt;
}

// Where the page puts a results file the player imports, for the check
// below (the game's memory folder, never the results').
constexpr const char* kImportedResults = escort::page::kImportedResultsPath;

}  // namespace

// The page's check of a results file to import: 0 when the game reads it,
// else the number of the game's error (-1: the page's copy is missing).
extern "C" EMSCRIPTEN_KEEPALIVE int escort_check_imported_results() {
  const std::optional<std::string> bytes = escort::read_file(kImportedResults);
  if (!bytes) return -1;
  try {
    escort::parse_results(*bytes);
    return 0;
  } catch (const escort::FatalError& e) {
    return e.number;
  }
}

namespace {

struct PageOptions {
  escort::WebHost::Options host;
  escort::Language language = escort::Language::Japanese;
  std::optional<std::string> watch;  // the recording to watch
};

bool parse_options(int argc, char** argv, PageOptions& options, std::string& why) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i], value = argv[i + 1];
    if (name == "--clock") {
      escort::LocalTime clock;
      if (!escort::parse_clock(value, clock)) {
        why = "clock wants HH:MM:SS, not " + escort::quote_text(value);
        return false;
      }
      options.host.clock = clock;
    } else if (name == "--pauses") {
      if (value != "0" && value != "1") {
        why = "pauses wants 0 or 1, not " + escort::quote_text(value);
        return false;
      }
      options.host.pauses = value == "1";
    } else if (name == "--lang") {
      const std::optional<escort::Language> language = escort::parse_language(value);
      if (!language) {
        why = "lang wants ja or en, not " + escort::quote_text(value);
        return false;
      }
      options.language = *language;
    } else if (name == "--watch") {
      options.watch = std::string(value);
    }
  }
  return true;
}

// The recording at path, or nothing when it cannot be read (why says why).
std::optional<escort::KeyScript> read_recording(const std::string& path, std::string& why) {
  try {
    const std::optional<std::string> text = escort::read_file(path.c_str());
    if (!text) throw std::runtime_error("cannot be read");
    return escort::parse_key_script(*text);
  } catch (const std::exception& e) {
    why = std::string("recording: ") + e.what();
    return std::nullopt;
  }
}

}  // namespace

int main(int argc, char** argv) {
  PageOptions options;
  std::string why;
  if (!parse_options(argc, argv, options, why)) {
    page_refuse(why.c_str());
    return 2;
  }
  std::optional<escort::KeyScript> watched;
  if (options.watch && !(watched = read_recording(*options.watch, why))) {
    page_refuse(why.c_str());
    return 2;
  }
  escort::WebHost host(options.host);
  char build_id[128] = "";
  page_build_id(build_id, sizeof build_id);
  const std::string build = build_id;
  for (;;) {
    if (watched) {
      // The results folder is the watch's own, in memory; nothing is kept.
      escort::WatchHost watching(host, std::move(*watched));
      escort::Screen screen(watching);
      screen.set_translation(escort::translation_for(options.language));
      int status;
      try {
        status = escort::run_program(screen);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "escort: %s\n", e.what());
        status = kPageFailed;
      }
      // The program ended before the recording did: nothing more to watch.
      host.present(screen);
      host.show(screen);
      page_watch_done(status);
      continue;
    }
    host.prepare_results_file();
    escort::KeyScript kept;
    escort::GameByGame games;
    const std::string held = escort::results_held(escort::kKeptRunDir);
    const escort::KeptRun found =
        escort::take_kept_run(escort::kKeptRunDir, build, held, kept, &games.from);
    if (const std::optional<escort::page::KeptRunNews> news = news_of(found))
      page_kept_run(static_cast<int>(*news), 0);
    // Taken up right where a game began: nothing to play again.
    if (found == escort::KeptRun::Found && kept.steps.empty())
      page_kept_run(static_cast<int>(escort::page::KeptRunNews::Resumed), 0);
    if (results_damaged(held)) page_results_damaged();
    int status;
    {
      // The game's keys and clock readings are kept as they are taken, so
      // that the next visit can play them again up to where this one left.
      escort::ResumeHost resume(host, std::move(kept), [&held](std::int64_t keys) {
        if (!escort::replay_kept_results(escort::kKeptRunDir, held)) throw KeptRunRefused{};
        page_kept_run(static_cast<int>(escort::page::KeptRunNews::Resumed),
                      static_cast<double>(keys));
      });
      const int fd = escort::keep_run(escort::kKeptRunDir, build, found == escort::KeptRun::Found);
      std::optional<escort::RecordingHost> recording;
      if (fd >= 0) recording.emplace(resume, fd);
      escort::Host& game_host = recording ? static_cast<escort::Host&>(*recording) : resume;
      // Each new game is where the next visit begins, with the state it
      // began from.
      games.next_game = [&recording](const std::string& carried) {
        if (recording) escort::keep_next_game(escort::kKeptRunDir, recording->written(), carried);
      };
      escort::Screen screen(game_host);
      screen.set_translation(escort::translation_for(options.language));
      try {
        status = escort::run_program(screen, escort::ResultsLink::kFollowed, &games);
      } catch (const KeptRunRefused&) {
        // The results are back as they were; the game starts anew.
        escort::drop_kept_run(escort::kKeptRunDir);
        page_kept_run(static_cast<int>(escort::page::KeptRunNews::ResultsChanged), 0);
        continue;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "escort: %s\n", e.what());
        status = kPageFailed;
      }
      escort::drop_kept_run(escort::kKeptRunDir);
      host.present(screen);
      host.wait_for_restart(status);
    }
  }
}
