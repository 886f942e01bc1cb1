// How a failed check prints the game's own types: by name, not as the bytes
// GoogleTest shows for a type it does not know.
#pragma once

#include <iterator>
#include <ostream>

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

}  // namespace escort
