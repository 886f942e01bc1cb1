// escort in the browser: the game on the page's canvas. The page passes its
// parameters as arguments: ?clock=HH:MM:SS stops the clock at that time,
// ?pauses=0 makes pauses take no time, as in escort-headless, and ?lang=en
// shows the texts in English (Japanese without it).
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/common/command_line.h"
#include "platform/common/key_script.h"
#include "platform/web/web_host.h"
#include "screen/errors.h"
#include "screen/screen.h"
#include "screen/translation.h"
#include "shell/program_flow.h"

// Says on the page why the game cannot start.
EM_JS(void, page_refuse, (const char* why), { Module.escortPage.refuse(UTF8ToString(why)); });

namespace {

// The status the page shows for a failure of the page itself.
constexpr int kPageFailed = 4;

struct PageOptions {
  escort::WebHost::Options host;
  escort::Language language = escort::Language::Japanese;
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
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  PageOptions options;
  std::string why;
  if (!parse_options(argc, argv, options, why)) {
    page_refuse(why.c_str());
    return 2;
  }
  escort::WebHost host(options.host);
  for (;;) {
    host.prepare_results_file();
    int status;
    {
      escort::Screen screen(host);
      screen.set_translation(escort::translation_for(options.language));
      try {
        status = escort::run_program(screen);
      } catch (const escort::ProgramExit& exit) {
        status = exit.status;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "escort: %s\n", e.what());
        status = kPageFailed;
      }
      host.present(screen);
      host.wait_for_restart(status);
    }
  }
}
