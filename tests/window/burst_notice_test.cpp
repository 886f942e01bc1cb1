// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/sdl/burst_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace escort {
namespace {

using std::chrono::milliseconds;

// Tries at these moments (ms): which of them are said.
std::string said(const std::vector<int>& at) {
  BurstNotice notice;
  const BurstNotice::Clock::time_point start{};
  std::string out;
  for (int ms : at) out += notice.say_at(start + milliseconds(ms)) ? 'y' : '.';
  return out;
}

// A burst of presses, each close to the one before, is said once however
// long it lasts; a press after a pause is said again.
TEST(BurstNotice, SaidOncePerBurst) {
  std::vector<int> burst;
  for (int i = 0; i < 101; ++i) burst.push_back(i * 200);  // 20 s of presses
  EXPECT_EQ(said(burst), "y" + std::string(100, '.'));
  EXPECT_EQ(said({0, 1999, 3998}), "y..");
  EXPECT_EQ(said({0, 2000, 4500}), "yyy");
  EXPECT_EQ(said({0, 500, 3000, 3100}), "y.y.");
}

}  // namespace
}  // namespace escort
