// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The keys as `inkey` hands them to the game: a character key is its one
// byte; a cursor key is the byte 0 and the key's scan code, as the game's
// machine gave them.
#pragma once

#include <string_view>

namespace escort {

inline constexpr std::string_view kKeyUp("\0\x48", 2);
inline constexpr std::string_view kKeyDown("\0\x50", 2);
inline constexpr std::string_view kKeyLeft("\0\x4B", 2);
inline constexpr std::string_view kKeyRight("\0\x4D", 2);
inline constexpr std::string_view kKeyReturn("\r");
inline constexpr std::string_view kKeyBackspace("\b");

}  // namespace escort
