// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/common/kept_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "records/results_file.h"

namespace escort {

namespace {

// The C library's file calls, not streams: a stream would link the whole of
// the C++ library's locale code into the page, a third of its size.
using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

int open_for_writing(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool write_file(const std::string& path, const std::string& bytes) {
  const int fd = open_for_writing(path);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) break;
    done += static_cast<std::size_t>(wrote);
  }
  return (::close(fd) == 0) && done == bytes.size();
}

std::string build_file(const std::string& dir) { return dir + "/build"; }
std::string start_results(const std::string& dir) { return dir + "/KIROKU.DAT"; }
std::string keys_file(const std::string& dir) { return dir + "/keys"; }
// The results held while a take-up plays the keys again, until its hand-over.
std::string held_file(const std::string& dir) { return dir + "/held"; }

}  // namespace

std::optional<std::string> read_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  File in(::fdopen(fd, "rb"), &std::fclose);
  if (!in) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) bytes.append(buffer, got);
  if (std::ferror(in.get())) return std::nullopt;
  return bytes;
}

KeptRun take_kept_run(const std::string& dir, const std::string& build, const std::string& held,
                      KeyScript& script) {
  const std::optional<std::string> kept_build = read_file(build_file(dir));
  if (!kept_build) {
    drop_kept_run(dir);
    return KeptRun::None;
  }
  if (*kept_build != build + "\n") {
    drop_kept_run(dir);
    return KeptRun::OtherBuild;
  }
  // Not read at all when larger than any run the game leaves.
  struct stat keys_stat {};
  if (::lstat(keys_file(dir).c_str(), &keys_stat) == 0 &&
      static_cast<std::uint64_t>(keys_stat.st_size) > kMaxKeptRunBytes) {
    drop_kept_run(dir);
    return KeptRun::Unreadable;
  }
  const std::optional<std::string> start = read_file(start_results(dir));
  if (start && held.compare(0, start->size(), *start) != 0) {
    drop_kept_run(dir);
    return KeptRun::ResultsChanged;
  }
  const std::optional<std::string> keys = read_file(keys_file(dir));
  try {
    if (!start || !keys || keys->size() > kMaxKeptRunBytes) throw KeyScriptError(0, "incomplete");
    script = parse_key_script(*keys);
  } catch (const KeyScriptError&) {
    drop_kept_run(dir);
    return KeptRun::Unreadable;
  }
  // Left at its first key wait: nothing to play again, and no hand-over
  // would put back results stored since it began.
  if (script.steps.empty()) {
    drop_kept_run(dir);
    return KeptRun::None;
  }
  if (!write_file(held_file(dir), held) || !write_file(kResultsFile, *start)) {
    write_file(kResultsFile, held);
    drop_kept_run(dir);
    return KeptRun::Unreadable;
  }
  return KeptRun::Found;
}

std::string results_now() { return read_file(kResultsFile).value_or(""); }

std::string results_held(const std::string& dir) {
  if (const std::optional<std::string> held = read_file(held_file(dir))) {
    write_file(kResultsFile, *held);
    return *held;
  }
  return results_now();
}

bool replay_kept_results(const std::string& dir, const std::string& held) {
  const bool same = results_now() == held;
  if (!same) write_file(kResultsFile, held);
  ::unlink(held_file(dir).c_str());
  return same;
}

int keep_run(const std::string& dir, const std::string& build, bool resumed) {
  if (!resumed) {
    drop_kept_run(dir);
    const std::optional<std::string> results = read_file(kResultsFile);
    if (!results || ::mkdir(dir.c_str(), 0700) != 0 || !write_file(start_results(dir), *results) ||
        !write_file(build_file(dir), build + "\n")) {
      drop_kept_run(dir);
      return -1;
    }
  }
  const int fd = open_for_writing(keys_file(dir));
  if (fd < 0) drop_kept_run(dir);
  return fd;
}

void drop_kept_run(const std::string& dir) {
  ::unlink(held_file(dir).c_str());
  ::unlink(keys_file(dir).c_str());
  ::unlink(start_results(dir).c_str());
  ::unlink(build_file(dir).c_str());
  ::rmdir(dir.c_str());
}

}  // namespace escort
