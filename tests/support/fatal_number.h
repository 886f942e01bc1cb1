// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// What a routine that must stop with a fatal error stopped with.
#pragma once

#include <functional>

#include "screen/errors.h"

namespace escort::testing {

// The number of the fatal error f stopped with; 0 when f ran to its end.
inline int fatal_number(const std::function<void()>& f) {
  try {
    f();
  } catch (const FatalError& e) {
    return e.number;
  }
  return 0;
}

}  // namespace escort::testing
