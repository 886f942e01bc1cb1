// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/common/replay_host.h"

#include <algorithm>
#include <utility>

namespace escort {

namespace {

// How long a held replay waits for a control at a time: the window's
// events are taken meanwhile, so this only bounds how soon an ending
// signal is seen.
constexpr int kHeldWaitMs = 50;
// A pause is waited in slices this long, so that a control pressed in it
// takes effect soon.
constexpr std::int64_t kPauseSliceUs = 50'000;

}  // namespace

void ReplayPace::apply(ReplayControl control) {
  switch (control) {
    case ReplayControl::PauseOrGoOn:
      paused_ = !paused_;
      steps_ = 0;
      stepping_ = false;
      break;
    case ReplayControl::Step:
      if (!paused_) break;
      ++steps_;
      // A pause held when the step came runs out first.
      stepping_ = true;
      break;
    case ReplayControl::Faster:
      speed_ = (speed_ + 1) % kSpeeds;
      break;
  }
}

std::int64_t ReplayPace::pause_us(std::int64_t us) const {
  return us * page::kWatchPauseQuarters[speed_] / 4;
}

bool ReplayPace::let_key_go() {
  if (!paused_) return true;
  if (steps_ > 0) {
    --steps_;
    stepping_ = true;
    return true;
  }
  stepping_ = false;
  return false;
}

ReplayHost::ReplayHost(Host& window, KeyboardGate& gate, KeyScript script)
    : ScriptedHost(window, std::move(script)), gate_(gate) {
  gate_.close_keyboard();
}

// Held here while paused: the picture stays that of the game waiting for
// its key, as the runner shows it when its script ends there.
std::optional<Key> ReplayHost::take_key(const Screen& screen, int wait_ms) {
  if (replaying() && !gate_.keyboard_open() && !script_used_up()) {
    take_controls(0);
    while (!gate_.keyboard_open() && !pace_.let_key_go()) take_controls(kHeldWaitMs);
  }
  return ScriptedHost::take_key(screen, wait_ms);
}

void ReplayHost::wait_us(std::int64_t microseconds) {
  if (!replaying() || gate_.keyboard_open()) {
    inner().wait_us(microseconds);
    return;
  }
  take_controls(0);
  std::int64_t left = pace_.pause_us(microseconds);
  while (left > 0) {
    if (gate_.keyboard_open()) {
      inner().wait_us(left);
      return;
    }
    if (!pace_.pauses_run()) {
      take_controls(kHeldWaitMs);
    } else {
      const std::int64_t slice = std::min(left, kPauseSliceUs);
      inner().wait_us(slice);
      left -= slice;
      take_controls(0);
    }
    // Faster in the middle of a pause shortens what is left of it.
    left = std::min(left, pace_.pause_us(microseconds));
  }
}

// The window's events first: while the gate is closed no key reaches its
// queue, so a key here was typed after an Esc.
std::optional<Key> ReplayHost::typed_first(const Screen& screen) {
  return inner().take_key(screen, 0);
}

void ReplayHost::take_controls(int wait_ms) {
  bool changed = false;
  while (std::optional<ReplayControl> control = gate_.take_control(wait_ms)) {
    pace_.apply(*control);
    changed = true;
    wait_ms = 0;
  }
  if (changed) gate_.pace_changed(pace_);
}

}  // namespace escort
