// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The hand-over shared by the window's replay and the page's resume: the
// game takes a script's keys and clock until the script is used up (or the
// keyboard takes over), then the inner host's, once and for good.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/common/forwarding_host.h"
#include "platform/common/key_script.h"

namespace escort {

class ScriptedHost : public ForwardingHost {
 public:
  // The clock reads 00:00:00 until the script sets it.
  ScriptedHost(Host& inner, KeyScript script)
      : ForwardingHost(inner), player_(std::move(script), LocalTime{}) {}

  std::optional<Key> take_key(const Screen& screen, int wait_ms) override {
    if (replaying_) {
      std::optional<Key> typed = typed_first(screen);
      if (!keyboard_took_over()) {
        while (std::optional<ScriptPlayer::Step> step = player_.take()) {
          if (step->kind == StepKind::Key) {
            ++replayed_;
            return step->key;
          }
        }
      }
      replaying_ = false;
      handed_over(replayed_);
      if (typed) return typed;
    }
    return inner().take_key(screen, wait_ms);
  }

  LocalTime local_time() override {
    return replaying_ && !keyboard_took_over() ? player_.read_clock() : inner().local_time();
  }

  bool replaying() const { return replaying_; }

 protected:
  bool script_used_up() const { return player_.used_up(); }
  // Hands the game over before its first key wait, calling nothing.
  void skip_replay() { replaying_ = false; }

 private:
  // What the inner host has for the game before each of the script's keys:
  // nothing, unless the keyboard can take over in between.
  virtual std::optional<Key> typed_first(const Screen&) { return std::nullopt; }
  // The player took the game back before the script's end.
  virtual bool keyboard_took_over() const { return false; }
  // Called once, when the game is handed over, with the keys replayed.
  virtual void handed_over(std::int64_t /*keys*/) {}

  ScriptPlayer player_;
  bool replaying_ = true;
  std::int64_t replayed_ = 0;
};

}  // namespace escort
