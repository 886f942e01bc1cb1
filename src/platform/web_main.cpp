// escort in the browser: the game on the page's canvas. The page passes its
// parameters as arguments: ?clock=HH:MM:SS stops the clock at that time and
// ?pauses=0 makes pauses take no time, as in escort-headless.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "platform/command_line.h"
#include "platform/headless_script.h"
#include "platform/web_host.h"
#include "screen/errors.h"
#include "screen/screen.h"
#include "shell/program_flow.h"

// Says on the page why the game cannot start.
EM_JS(void, page_refuse, (const char* why), { Module.escortPage.refuse(UTF8ToString(why)); });

namespace {

// The status the page shows for a failure of the page itself.
constexpr int kPageFailed = 4;

bool parse_options(int argc, char** argv, escort::WebHost::Options& options, std::string& why) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i], value = argv[i + 1];
    if (name == "--clock") {
      escort::LocalTime clock;
      if (!escort::parse_clock(value, clock)) {
        why = "clock wants HH:MM:SS, not " + escort::quote_text(value);
        return false;
      }
      options.clock = clock;
    } else if (name == "--pauses") {
      if (value != "0" && value != "1") {
        why = "pauses wants 0 or 1, not " + escort::quote_text(value);
        return false;
      }
      options.pauses = value == "1";
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  escort::WebHost::Options options;
  std::string why;
  if (!parse_options(argc, argv, options, why)) {
    page_refuse(why.c_str());
    return 2;
  }
  escort::WebHost host(options);
  for (;;) {
    host.prepare_results_file();
    int status;
    {
      escort::Screen screen(host);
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
