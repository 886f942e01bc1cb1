// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// escort --replay: a key script played in the window at the game's own pace,
// which the player can pause, step through one key at a time and speed up.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>

#include "platform/common/page_contract.h"
#include "platform/common/scripted_host.h"

namespace escort {

// What the player can do to a replay from the keyboard while it is closed.
enum class ReplayControl : std::uint8_t { PauseOrGoOn, Step, Faster };

// The replay's pace as its controls set it: paused or going, the speed,
// and the keys let go one at a time while paused.
class ReplayPace {
 public:
  // The speeds in the order Faster goes round them, the page's watch's.
  static constexpr int kSpeeds = static_cast<int>(std::size(page::kWatchPauseQuarters));

  void apply(ReplayControl control);
  bool paused() const { return paused_; }
  int speed() const { return speed_; }
  // How long a pause of the game lasts at this speed.
  std::int64_t pause_us(std::int64_t us) const;
  // The game asks for its next key: whether the replay hands it over now.
  // While paused only a step lets one go; its pauses then run.
  bool let_key_go();
  // Whether a pause of the game runs on now, rather than being held.
  bool pauses_run() const { return !paused_ || stepping_; }

 private:
  bool paused_ = false;
  int speed_ = 0;
  // Steps asked for and not yet taken by a key.
  std::int64_t steps_ = 0;
  // A step is under way: what the game does up to its next key wait runs.
  bool stepping_ = false;
};

// What a replay needs of the window besides the Host calls.
class KeyboardGate {
 public:
  virtual ~KeyboardGate() = default;
  // From now on keys typed are dropped, but for Esc, which opens the gate
  // again, and the replay's controls; the window's own keys still work.
  virtual void close_keyboard() = 0;
  virtual void open_keyboard() = 0;
  virtual bool keyboard_open() const = 0;
  // The oldest control pressed while the gate is closed and not yet taken.
  // With wait_ms > 0 and none waiting, waits up to that long for one (or
  // for anything else to happen to the window), keeping the window alive.
  virtual std::optional<ReplayControl> take_control(int wait_ms) = 0;
  // The replay's pace changed: for the window to show.
  virtual void pace_changed(const ReplayPace&) {}
};

// A host that hands the game the keys of a script instead of the
// keyboard's, each when the game asks for one, with the clock as the
// script sets it (00:00:00 before it does); everything else is the
// window's, pauses included, at the pace the controls set. Esc, or the
// end of the script, hands the game to the keyboard and the real clock,
// and its pauses are whole again.
class ReplayHost : public ScriptedHost {
 public:
  ReplayHost(Host& window, KeyboardGate& gate, KeyScript script);

  std::optional<Key> take_key(const Screen& screen, int wait_ms) override;
  void wait_us(std::int64_t microseconds) override;

  const ReplayPace& pace() const { return pace_; }

 private:
  std::optional<Key> typed_first(const Screen& screen) override;
  bool keyboard_took_over() const override { return gate_.keyboard_open(); }
  void handed_over(std::int64_t) override { gate_.open_keyboard(); }
  // Applies the controls pressed, waiting up to wait_ms for the first.
  void take_controls(int wait_ms);

  KeyboardGate& gate_;
  ReplayPace pace_;
};

}  // namespace escort
