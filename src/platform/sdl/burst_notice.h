// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// A notice that something the player keeps doing cannot be done (F11 where no
// window manager makes the window full screen): said once for a burst of
// tries, not again for each one, so the title does not keep flashing.
#pragma once

#include <chrono>
#include <optional>

namespace escort {

class BurstNotice {
 public:
  using Clock = std::chrono::steady_clock;
  // Tries this close together are one burst.
  static constexpr auto kGap = std::chrono::seconds(2);

  // One more try at this moment; whether to say so now.
  bool say_at(Clock::time_point now) {
    const bool in_burst = last_ && now - *last_ < kGap;
    last_ = now;
    return !in_burst;
  }

 private:
  std::optional<Clock::time_point> last_;
};

}  // namespace escort
