// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The window's icon: the application icon that the build cuts from the
// destroyer picture, one of its sizes as a PNG built into the program.
#pragma once

#include <cstddef>

namespace escort {

extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;

}  // namespace escort
