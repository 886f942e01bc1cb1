// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The window lost from outside the game: destroyed by another X client
// (xdotool windowclose, a broken window manager) or the whole display gone
// (the X server ended before its signal came, a dropped forwarded
// connection). Xlib's own handlers print and exit(1) at once, which would
// lose a decided battle; these only note it, and the window's host ends the
// game as its close button does. Kept apart from sdl_host.cpp for the X
// headers' names.
#pragma once

struct SDL_Window;
struct SDL_SysWMmsg;

namespace escort {

enum class WindowLoss { kNone, kDestroyed, kDisplayLost };

// Watches the X connection and window under `window` from now on (nothing
// where SDL does not draw on X).
void watch_window(SDL_Window* window);

// An event of the window system that SDL hands on as it is (SDL_SYSWMEVENT,
// which watch_window turns on): the window's DestroyNotify is noted at once,
// where the errors would come only when the game next draws.
void note_window_event(const SDL_SysWMmsg* message);

// What was noted, the first loss only.
WindowLoss window_loss();

}  // namespace escort
