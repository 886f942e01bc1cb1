// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// escort --replay: a key script played in the window at the game's own pace.
#pragma once

#include <cstdint>

#include "platform/common/scripted_host.h"

namespace escort {

// What a replay needs of the window besides the Host calls.
class KeyboardGate {
 public:
  virtual ~KeyboardGate() = default;
  // From now on keys typed are dropped, but for Esc, which opens the gate
  // again; the window's own keys still work.
  virtual void close_keyboard() = 0;
  virtual void open_keyboard() = 0;
  virtual bool keyboard_open() const = 0;
};

// A host that hands the game the keys of a script instead of the
// keyboard's, each when the game asks for one, with the clock as the
// script sets it (00:00:00 before it does); everything else is the
// window's, pauses included. Esc, or the end of the script, hands the game
// to the keyboard and the real clock.
class ReplayHost : public ScriptedHost {
 public:
  ReplayHost(Host& window, KeyboardGate& gate, KeyScript script);

 private:
  std::optional<Key> typed_first(const Screen& screen) override;
  bool keyboard_took_over() const override { return gate_.keyboard_open(); }
  void handed_over(std::int64_t) override { gate_.open_keyboard(); }

  KeyboardGate& gate_;
};

}  // namespace escort
