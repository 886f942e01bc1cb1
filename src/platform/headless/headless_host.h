// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The host of escort-headless: no window, keys from a script, no time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/common/key_script.h"
#include "screen/frame.h"
#include "screen/host.h"

namespace escort {

class HeadlessHost : public Host {
 public:
  // clock: what the clock reads until the script sets it. With snap_pauses
  // every pause begins with a snapshot pause-N, N = 1, 2, ...
  HeadlessHost(KeyScript script, LocalTime clock, std::filesystem::path snap_dir,
               bool snap_pauses = false);

  void present(const Screen&) override {}
  // Hands over the script's next key, like a player who types only when
  // asked; first takes the snapshots and clock settings that come before
  // it. With the script used up: snapshot "final" and ProgramExit{3}.
  std::optional<Key> take_key(const Screen& screen, int wait_ms) override;
  // No key is ever waiting, so none is lost.
  void flush_keys() override {}
  void wait_us(std::int64_t) override {}
  void begin_pause(const Screen& screen) override;
  void bell() override {}
  LocalTime local_time() override { return player_.read_clock(); }
  // Waits in real time: another program holds a file the game needs.
  void wait_outside_us(std::int64_t microseconds) override;
  // Says so on standard error, once per wait.
  void file_in_use(std::string_view name, bool in_use) override;
  void result_not_stored(int number) override;

  // Writes NAME.txt, NAME.attr and NAME.png into the snapshot directory.
  void snapshot(const Screen& screen, const std::string& name);
  // Writes "final" unless the run out of keys has already done so.
  void finish(const Screen& screen);

  std::int64_t keys_taken() const { return keys_taken_; }

 private:
  ScriptPlayer player_;
  std::filesystem::path snap_dir_;
  bool snap_pauses_;
  std::int64_t pauses_ = 0;
  FrameComposer composer_;
  std::int64_t keys_taken_ = 0;
  bool final_written_ = false;
};

}  // namespace escort
