// The host of escort-headless: no window, keys from a script, no time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless_script.h"
#include "screen/frame.h"
#include "screen/host.h"

namespace escort {

class HeadlessHost : public Host {
 public:
  HeadlessHost(std::vector<ScriptStep> script, LocalTime clock, std::filesystem::path snap_dir);

  void present(const Screen&) override {}
  // Hands over the script's next key, like a player who types only when
  // asked; first takes the snapshots that come before it. With the script
  // used up: snapshot "final" and ProgramExit{3}.
  std::optional<Key> take_key(const Screen& screen, int wait_ms) override;
  // No key is ever waiting, so none is lost.
  void flush_keys() override {}
  void wait_us(std::int64_t) override {}
  void bell() override {}
  LocalTime local_time() override { return clock_; }

  // Writes NAME.txt, NAME.attr and NAME.png into the snapshot directory.
  void snapshot(const Screen& screen, const std::string& name);
  // Writes "final" unless the run out of keys has already done so.
  void finish(const Screen& screen);

  std::int64_t keys_taken() const { return keys_taken_; }

 private:
  std::vector<ScriptStep> script_;
  std::size_t next_ = 0;
  LocalTime clock_;
  std::filesystem::path snap_dir_;
  FrameComposer composer_;
  std::int64_t keys_taken_ = 0;
  bool final_written_ = false;
};

}  // namespace escort
