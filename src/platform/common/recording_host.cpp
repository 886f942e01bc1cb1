// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/common/recording_host.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/common/command_line.h"
#include "platform/common/key_script.h"

namespace escort {

namespace {

constexpr std::string_view kHeader =
    "# escort: the keys of a game as it took them (escort --replay, escort-headless --keys)\n";

}  // namespace

int create_recording_file(const std::string& path) {
  int fd;
  do fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int error = errno;
    std::string why = error == EEXIST ? "it exists already (a recording never overwrites a file)"
                                      : std::strerror(error);
    throw RecordingError("cannot record into " + quote_text(path) + ": " + why);
  }
  return fd;
}

RecordingHost::RecordingHost(Host& inner, int fd, std::function<void(const std::string&)> stopped)
    : ForwardingHost(inner), fd_(fd), stopped_(std::move(stopped)) {
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at > 0)
    written_ = at;
  else
    write(kHeader);
}

RecordingHost::~RecordingHost() { close(fd_); }

std::optional<Key> RecordingHost::take_key(const Screen& screen, int wait_ms) {
  std::optional<Key> key = inner().take_key(screen, wait_ms);
  if (!key) return key;
  std::string token = key_token(*key);
  // A '#' opening a line would make the line a comment.
  if (line_start_ && token == "#") token = "\t#";
  if (key->code == KeyCode::Return) token += '\n';
  write(token);
  return key;
}

LocalTime RecordingHost::local_time() {
  const int s = whole_seconds(inner().local_time());
  const LocalTime whole{s / 3600, s / 60 % 60, s % 60, 0};
  std::string token = "<clock:";
  token += clock_string(whole);
  token += '>';
  write(token);
  return whole;
}

// Each token goes out whole or not at all, so that the file always ends on a
// whole key: what a short write got out (a full disk) is taken back.
void RecordingHost::write(std::string_view text) {
  if (failed_ || text.empty()) return;
  std::string_view rest = text;
  int error = 0;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd_, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  if (rest.empty()) {
    written_ += static_cast<off_t>(text.size());
    line_start_ = text.back() == '\n';
    return;
  }
  failed_ = true;
  // Where even this fails, a replay stops at the cut token.
  if (rest.size() != text.size() && ::ftruncate(fd_, written_) == 0)
    ::lseek(fd_, written_, SEEK_SET);
  // The game goes on; only the recording ends here.
  const std::string why = std::strerror(error);
  std::fprintf(stderr, "escort: the recording stops here: %s\n", why.c_str());
  if (stopped_) stopped_(why);
}

}  // namespace escort
