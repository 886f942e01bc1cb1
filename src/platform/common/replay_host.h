// escort --replay: a key script played in the window at the game's own pace.
#pragma once

#include <cstdint>

#include "platform/common/key_script.h"
#include "screen/host.h"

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
class ReplayHost : public Host {
 public:
  ReplayHost(Host& window, KeyboardGate& gate, KeyScript script);

  void present(const Screen& screen) override { window_.present(screen); }
  std::optional<Key> take_key(const Screen& screen, int wait_ms) override;
  void flush_keys() override { window_.flush_keys(); }
  void wait_us(std::int64_t microseconds) override { window_.wait_us(microseconds); }
  void begin_pause(const Screen& screen) override { window_.begin_pause(screen); }
  void bell() override { window_.bell(); }
  void wait_outside_us(std::int64_t microseconds) override {
    window_.wait_outside_us(microseconds);
  }
  void file_in_use(std::string_view name, bool in_use) override {
    window_.file_in_use(name, in_use);
  }
  void result_not_stored(int number) override { window_.result_not_stored(number); }
  LocalTime local_time() override;

  bool replaying() const { return replaying_; }

 private:
  Host& window_;
  KeyboardGate& gate_;
  ScriptPlayer player_;
  bool replaying_ = true;
};

}  // namespace escort
