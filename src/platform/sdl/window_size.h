// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The size a window really has on the screen, asked of the window system.
// Kept apart from sdl_host.cpp: the X headers define names (None, Bool,
// Status, KeyCode) that would collide with the game's own.
#pragma once

#include <optional>

struct SDL_Window;

namespace escort {

struct WindowSize {
  int w = 0, h = 0;
};

// The window's size in the window system's own units (pixels under X), or
// nothing where the window system cannot be asked (not X, or no X support
// built in).
std::optional<WindowSize> real_window_size(SDL_Window* window);

}  // namespace escort
