// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// escort --record: every key the game takes and every reading of the clock,
// written as a key script while the game runs.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/common/forwarding_host.h"

namespace escort {

struct RecordingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Creates the file a recording goes to: a new one, never an existing file
// and never through a link. Returns its descriptor; throws RecordingError
// saying why not.
int create_recording_file(const std::string& path);

// A host that passes everything on to another and writes down, in key
// script form, what the game takes: each key (a line break after each
// Return) and each time of day it reads, as <clock:HH:MM:SS>. Each is
// written as it happens, so a game that is killed keeps its keys so far.
class RecordingHost : public ForwardingHost {
 public:
  // Writes to fd, which it closes at the end. A write that fails (a full
  // disk) ends the recording on the last whole token; it says so on
  // standard error and to stopped, with the reason. A file that already
  // holds a recording (fd past its start: a kept run taken up at a later
  // game, which begins after a Return) goes on after it, without a
  // second header.
  RecordingHost(Host& inner, int fd, std::function<void(const std::string&)> stopped = {});
  ~RecordingHost() override;
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  std::optional<Key> take_key(const Screen& screen, int wait_ms) override;
  // The time in whole seconds, rounded as the game rounds it, so that the
  // game reads exactly what the recording says.
  LocalTime local_time() override;
  // The bytes of the recording so far; -1 once it has stopped.
  std::int64_t written() const { return failed_ ? -1 : static_cast<std::int64_t>(written_); }

 private:
  void write(std::string_view text);

  int fd_;
  std::function<void(const std::string&)> stopped_;
  off_t written_ = 0;  // the bytes of the whole tokens written
  bool line_start_ = true;
  bool failed_ = false;
};

}  // namespace escort
