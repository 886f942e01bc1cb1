// The page's resume: a run the page kept (after a reload, a closed tab, a
// tab the browser discarded) played again up to the screen it left.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/common/key_script.h"
#include "screen/host.h"

namespace escort {

// A host that first hands the game the keys and clock readings of a kept
// run, as fast as the game takes them: no pauses, no bell, nothing shown.
// When they are used up it hands the game to the page's host, at the screen
// the run left, and everything is the page's from then on: keys typed during
// the replay come after it.
class ResumeHost : public Host {
 public:
  // handed_over: called once, at the hand-over, with the number of keys
  // replayed. An empty script hands over at once and calls nothing.
  ResumeHost(Host& page, KeyScript script, std::function<void(std::int64_t)> handed_over);

  void present(const Screen& screen) override { page_.present(screen); }
  std::optional<Key> take_key(const Screen& screen, int wait_ms) override;
  void flush_keys() override { page_.flush_keys(); }
  void wait_us(std::int64_t microseconds) override;
  void begin_pause(const Screen& screen) override;
  void bell() override;
  LocalTime local_time() override;

  bool replaying() const { return replaying_; }

 private:
  Host& page_;
  ScriptPlayer player_;
  std::function<void(std::int64_t)> handed_over_;
  bool replaying_;
  std::int64_t replayed_ = 0;
};

}  // namespace escort
