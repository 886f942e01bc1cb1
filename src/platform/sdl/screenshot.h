// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// F12 in the window: the picture saved as a PNG in the current directory,
// under a name that carries the date and time and never replaces a file.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace escort {

// "escort-YYYYMMDD-HHMMSS" for this local time.
std::string screenshot_stem(const std::tm& when);

// Writes the RGB pixels (width * height * 3 bytes) as DIR/STEM.png, or, when
// that name is taken, as STEM-2.png, STEM-3.png and so on. An existing file
// (or link, or anything else by that name) is never touched. Returns the
// name written, or nothing with *error set; a failed write leaves no file.
std::optional<std::string> save_screenshot(const std::string& dir, const std::tm& when,
                                           const std::uint8_t* rgb, int width, int height,
                                           std::string* error = nullptr);

}  // namespace escort
