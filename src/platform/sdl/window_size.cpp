// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/sdl/window_size.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace escort {

// Asks the X server for the window's present size through the handles SDL gives out; a failed
// query at either step, or a window not on X, yields nothing.
std::optional<WindowSize> real_window_size(SDL_Window* window) {
#if defined(ESCORT_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL reads this version to know the struct's layout, so it is set before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
    return std::nullopt;
  return WindowSize{attributes.width, attributes.height};
#else
  static_cast<void>(window);
  return std::nullopt;
#endif
}

}  // namespace escort
