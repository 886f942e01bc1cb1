// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// std::bit_cast, or its equivalent where the standard library has none yet
// (the browser build's).
#pragma once

#include <bit>
#include <cstring>
#include <type_traits>

namespace escort::testing {

template <class To, class From>
To bit_cast(const From& from) {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                std::is_trivially_copyable_v<From>);
#if __cpp_lib_bit_cast >= 201806L
  return std::bit_cast<To>(from);
#else
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
#endif
}

}  // namespace escort::testing
