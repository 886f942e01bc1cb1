// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The page's resume: a run the page kept (after a reload, a closed tab, a
// tab the browser discarded) played again up to the screen it left.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/common/scripted_host.h"

namespace escort {

// A host that first hands the game the keys and clock readings of a kept
// run, as fast as the game takes them: no pauses, no bell, nothing shown.
// When they are used up it hands the game to the page's host, at the screen
// the run left, and everything is the page's from then on: keys typed during
// the replay come after it.
class ResumeHost : public ScriptedHost {
 public:
  // handed_over: called once, at the hand-over, with the number of keys
  // replayed. An empty script hands over at once and calls nothing.
  ResumeHost(Host& page, KeyScript script, std::function<void(std::int64_t)> handed_over);

  void wait_us(std::int64_t microseconds) override;
  void begin_pause(const Screen& screen) override;
  void bell() override;

 private:
  void handed_over(std::int64_t keys) override {
    if (handed_over_) handed_over_(keys);
  }

  std::function<void(std::int64_t)> handed_over_;
};

}  // namespace escort
