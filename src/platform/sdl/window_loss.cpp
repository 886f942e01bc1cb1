// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/sdl/window_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>

namespace escort {

namespace {

std::atomic<WindowLoss> noted{WindowLoss::kNone};

void note(WindowLoss loss) {
  WindowLoss none = WindowLoss::kNone;
  noted.compare_exchange_strong(none, loss);
}

#if defined(ESCORT_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)

Window watched = 0;
XErrorHandler previous_handler = nullptr;

// A request about the game's window that fails means the window is gone;
// after a loss every request fails and is of no interest. Anything else is
// left to the handler that was there (SDL's, then Xlib's).
extern "C" int on_x_error(Display* display, XErrorEvent* error) {
  if (error->resourceid == watched) {
    note(WindowLoss::kDestroyed);
    return 0;
  }
  if (noted.load() != WindowLoss::kNone) return 0;
  return previous_handler ? previous_handler(display, error) : 0;
}

// Xlib calls this, then the exit handler, when the connection breaks. Both
// return: since libX11 1.7 the connection is then marked dead and later
// requests on it do nothing.
extern "C" int on_io_error(Display*) {
  note(WindowLoss::kDisplayLost);
  return 0;
}

extern "C" void on_io_exit(Display*, void*) { note(WindowLoss::kDisplayLost); }

#endif

}  // namespace

void watch_window(SDL_Window* window) {
#if defined(ESCORT_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watched = info.info.x11.window;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  previous_handler = XSetErrorHandler(on_x_error);
  XSetIOErrorHandler(on_io_error);
  XSetIOErrorExitHandler(info.info.x11.display, on_io_exit, nullptr);
#else
  static_cast<void>(window);
#endif
}

void note_window_event(const SDL_SysWMmsg* message) {
#if defined(ESCORT_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  if (message && message->subsystem == SDL_SYSWM_X11 &&
      message->msg.x11.event.type == DestroyNotify &&
      message->msg.x11.event.xdestroywindow.window == watched && watched != 0)
    note(WindowLoss::kDestroyed);
#else
  static_cast<void>(message);
#endif
}

WindowLoss window_loss() { return noted.load(); }

}  // namespace escort
