// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// How a failed check prints the game's own types: by name, not as the bytes
// GoogleTest shows for a type it does not know.
#pragma once

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>

#include "screen/screen.h"
#include "screen/translation.h"

namespace escort {

inline void PrintTo(CellKind kind, std::ostream* os) {
  constexpr const char* kNames[] = {"Single", "Lead", "Trail", "Orphan"};
  const auto i = static_cast<unsigned>(kind);
  *os << (i < std::size(kNames) ? kNames[i] : "CellKind?");
}

inline void PrintTo(Language language, std::ostream* os) {
  *os << (language == Language::Japanese ? "Japanese" : "English");
}

// Permission bits in octal as chmod takes them ("0700"): GoogleTest would
// show a std::filesystem::perms as its bytes.
inline std::string octal_mode(std::filesystem::perms perms) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o",
                static_cast<unsigned>(perms & std::filesystem::perms::all));
  return text;
}

}  // namespace escort
