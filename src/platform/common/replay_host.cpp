#include "platform/common/replay_host.h"

#include <utility>

namespace escort {

ReplayHost::ReplayHost(Host& window, KeyboardGate& gate, KeyScript script)
    : window_(window), gate_(gate), player_(std::move(script), LocalTime{}) {
  gate_.close_keyboard();
}

std::optional<Key> ReplayHost::take_key(const Screen& screen, int wait_ms) {
  if (replaying_) {
    // The window's events first: while the gate is closed no key reaches
    // its queue, so a key here was typed after an Esc.
    std::optional<Key> typed = window_.take_key(screen, 0);
    if (!gate_.keyboard_open()) {
      while (std::optional<ScriptPlayer::Step> step = player_.take())
        if (step->kind == StepKind::Key) return step->key;
      gate_.open_keyboard();
    }
    replaying_ = false;
    if (typed) return typed;
  }
  return window_.take_key(screen, wait_ms);
}

LocalTime ReplayHost::local_time() {
  return replaying_ && !gate_.keyboard_open() ? player_.read_clock() : window_.local_time();
}

}  // namespace escort
