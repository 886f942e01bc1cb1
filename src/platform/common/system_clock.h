// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The machine's clock as the game reads it: the local time of day, to the
// hundredth of a second. The window and the page read it alike.
#pragma once

#include <chrono>
#include <ctime>

#include "screen/host.h"

namespace escort {

inline LocalTime system_local_time() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  return {tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms.count() % 1000 / 10)};
}

}  // namespace escort
