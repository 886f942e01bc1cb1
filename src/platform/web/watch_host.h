// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Watching a recording on the page: the game played by the recording's keys
// and clock at the pace the page's watch controls set, and never by the
// player's keys.
#pragma once

#include <cstdint>

#include "platform/common/key_script.h"
#include "platform/web/web_host.h"

namespace escort {

// Hands the game the recording's keys, each when it asks for one, once the
// page lets the next one go (paused, one key at a time, or at a speed), and
// the clock as the recording sets it (00:00:00 before it does). Pauses take
// the time the page gives them; the picture, the text mirror and the bell
// are the page's. When the keys are used up the page is told and the game
// waits there for good: what follows would be the player's.
class WatchHost : public Host {
 public:
  WatchHost(WebHost& page, KeyScript script);

  void present(const Screen& screen) override { page_.present(screen); }
  std::optional<Key> take_key(const Screen& screen, int wait_ms) override;
  void flush_keys() override {}
  void wait_us(std::int64_t microseconds) override;
  void begin_pause(const Screen& screen) override { page_.begin_pause(screen); }
  void bell() override { page_.bell(); }
  LocalTime local_time() override { return player_.read_clock(); }

 private:
  WebHost& page_;
  ScriptPlayer player_;
  std::int64_t keys_ = 0;
};

}  // namespace escort
