/*
 * Each call is routed by one flag, replaying_, which only take_key clears, and nothing sets again.
 * The script therefore still governs clock, pauses and bell after its last key, until the game
 * asks for another.
 */
#include "platform/web/resume_host.h"

#include <utility>

namespace escort {

// replaying_ reads player_, so player_ must stay declared before it.
ResumeHost::ResumeHost(Host& page, KeyScript script, std::function<void(std::int64_t)> handed_over)
    : page_(page),
      player_(std::move(script), LocalTime{}),
      handed_over_(std::move(handed_over)),
      replaying_(!player_.used_up()) {}

std::optional<Key> ResumeHost::take_key(const Screen& screen, int wait_ms) {
  if (replaying_) {
    // Steps other than keys that the game left unread are dropped here.
    while (std::optional<ScriptPlayer::Step> step = player_.take()) {
      if (step->kind == StepKind::Key) {
        ++replayed_;
        return step->key;
      }
    }
    // Keys typed meanwhile wait their turn, as they do during a pause.
    replaying_ = false;
    // The flag is already down, so the callback sees replaying() false; if it throws, no page key
    // is taken.
    if (handed_over_) handed_over_(replayed_);
  }
  return page_.take_key(screen, wait_ms);
}

void ResumeHost::wait_us(std::int64_t microseconds) {
  if (!replaying_) page_.wait_us(microseconds);
}

void ResumeHost::begin_pause(const Screen& screen) {
  if (!replaying_) page_.begin_pause(screen);
}

void ResumeHost::bell() {
  if (!replaying_) page_.bell();
}

LocalTime ResumeHost::local_time() {
  return replaying_ ? player_.read_clock() : page_.local_time();
}

}  // namespace escort
