// escort: the game in a window.
#include <cstdio>
#include <exception>
#include <optional>

#include "platform/sdl_host.h"
#include "screen/errors.h"
#include "screen/screen.h"
#include "shell/program_flow.h"

// Opens the window, then runs the game on a Screen drawn over it; failures go to stderr and end
// with status 1.
int main() {
  // Optional, so that the host outlives the try block that makes it.
  std::optional<escort::SdlHost> host;
  try {
    host.emplace();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "escort: cannot open a window: %s\n", e.what());
    return 1;
  }
  escort::Screen screen(*host);
  try {
    return escort::run_program(screen);
  } catch (const escort::ProgramExit& exit) {
    return exit.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "escort: %s\n", e.what());
    return 1;
  }
}
