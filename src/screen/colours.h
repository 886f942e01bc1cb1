// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The colour numbers the game draws and prints with, by name.
#pragma once

namespace escort {

// Drawing colours of the pixel plane.
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kRed = 2;
inline constexpr int kMagenta = 3;
inline constexpr int kGreen = 4;
inline constexpr int kCyan = 5;
inline constexpr int kYellow = 6;
inline constexpr int kWhite = 7;
// The plot's sea: drawing in it erases.
inline constexpr int kSea = kBlue;

// Text colour codes; 8 added is reverse video.
inline constexpr int kTextBlack = 0;
inline constexpr int kTextRed = 4;
inline constexpr int kTextWhite = 7;
inline constexpr int kTextCyanReverse = 11;
inline constexpr int kTextRedReverse = 12;
inline constexpr int kTextWhiteReverse = 15;

}  // namespace escort
