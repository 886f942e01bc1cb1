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
#include "shell/carried_game.h"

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

// A file of the run's folder; one function for all, since each would be a
// copy of the same code in the page's.
[[gnu::noinline]] std::string in_dir(const std::string& dir, const char* name) {
  return dir + '/' + name;
}
std::string build_file(const std::string& dir) { return in_dir(dir, "build"); }
std::string start_results(const std::string& dir) { return in_dir(dir, "KIROKU.DAT"); }
std::string keys_file(const std::string& dir) { return in_dir(dir, "keys"); }
// The results held while a take-up plays the keys again, until its hand-over.
std::string held_file(const std::string& dir) { return in_dir(dir, "held"); }
std::string game_file(const std::string& dir) { return in_dir(dir, "game"); }
std::string new_game_file(const std::string& dir) { return in_dir(dir, "game.new"); }

// The layout of game: this line, where the game's keys begin in keys, the
// size of the results as they stood then, those results, the carried state.
constexpr std::string_view kGameHeader = "escort kept game 1\n";

// What game says of the game in progress.
struct GameStart {
  std::uint64_t keys_at = 0;
  std::string results;
  std::string carried;
};

// A decimal number ending in a line break, taken off the front of in.
std::optional<std::uint64_t> take_number(std::string_view& in) {
  std::uint64_t n = 0;
  std::size_t i = 0;
  for (; i < in.size() && in[i] >= '0' && in[i] <= '9' && i < 15; ++i) n = n * 10 + (in[i] - '0');
  if (i == 0 || i >= in.size() || in[i] != '\n') return std::nullopt;
  in.remove_prefix(i + 1);
  return n;
}

std::optional<GameStart> parse_game(std::string_view in) {
  if (!in.starts_with(kGameHeader)) return std::nullopt;
  in.remove_prefix(kGameHeader.size());
  GameStart start;
  const std::optional<std::uint64_t> keys_at = take_number(in);
  const std::optional<std::uint64_t> size = keys_at ? take_number(in) : std::nullopt;
  if (!size || *size > in.size()) return std::nullopt;
  start.keys_at = *keys_at;
  start.results.assign(in.substr(0, *size));
  start.carried.assign(in.substr(*size));
  if (!is_carried_game(start.carried)) return std::nullopt;
  return start;
}

// The bytes of the regular file at path from offset on, at most most of
// them; nothing when it cannot be read, is shorter than offset or holds
// more.
std::optional<std::string> read_tail(const std::string& path, std::uint64_t offset,
                                     std::size_t most) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  File in(::fdopen(fd, "rb"), &std::fclose);
  if (!in) {
    ::close(fd);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uint64_t>(st.st_size) < offset ||
      static_cast<std::uint64_t>(st.st_size) - offset > most ||
      ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0)
    return std::nullopt;
  std::string bytes;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) bytes.append(buffer, got);
  if (std::ferror(in.get()) || bytes.size() > most) return std::nullopt;
  return bytes;
}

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
                      KeyScript& script, std::string* carried) {
  const std::optional<std::string> kept_build = read_file(build_file(dir));
  if (!kept_build) {
    drop_kept_run(dir);
    return KeptRun::None;
  }
  if (*kept_build != build + "\n") {
    drop_kept_run(dir);
    return KeptRun::OtherBuild;
  }
  // A later game than the first: its start, which only a host that can
  // begin there takes up.
  std::optional<GameStart> game;
  if (const std::optional<std::string> text = read_file(game_file(dir))) {
    game = parse_game(*text);
    if (!game || !carried) {
      drop_kept_run(dir);
      return KeptRun::Unreadable;
    }
  }
  // Not read at all when larger than any game the player leaves.
  const std::uint64_t keys_at = game ? game->keys_at : 0;
  struct stat keys_stat {};
  if (::lstat(keys_file(dir).c_str(), &keys_stat) == 0 &&
      static_cast<std::uint64_t>(keys_stat.st_size) > keys_at &&
      static_cast<std::uint64_t>(keys_stat.st_size) - keys_at > kMaxKeptRunBytes) {
    drop_kept_run(dir);
    return KeptRun::Unreadable;
  }
  // The run began from the results held or the start of them, and so did
  // the game in progress.
  const std::optional<std::string> run_start = read_file(start_results(dir));
  if ((run_start && held.compare(0, run_start->size(), *run_start) != 0) ||
      (game && run_start && game->results.compare(0, run_start->size(), *run_start) != 0) ||
      (game && held.compare(0, game->results.size(), game->results) != 0)) {
    drop_kept_run(dir);
    return KeptRun::ResultsChanged;
  }
  const std::optional<std::string> keys = read_tail(keys_file(dir), keys_at, kMaxKeptRunBytes);
  try {
    if (!run_start || !keys) throw KeyScriptError(0, "incomplete");
    script = parse_key_script(*keys);
  } catch (const KeyScriptError&) {
    drop_kept_run(dir);
    return KeptRun::Unreadable;
  }
  const std::string& start = game ? game->results : *run_start;
  if (script.steps.empty()) {
    // Left at the first game's first key wait: nothing to play again, and
    // no hand-over would put back results stored since it began.
    if (!game) {
      drop_kept_run(dir);
      return KeptRun::None;
    }
    // At a later game's first key wait: it begins there, from the results
    // it began with, which must be those held.
    if (held != start) {
      drop_kept_run(dir);
      return KeptRun::ResultsChanged;
    }
    *carried = std::move(game->carried);
    return KeptRun::Found;
  }
  if (!write_file(held_file(dir), held) || !write_file(kResultsFile, start)) {
    write_file(kResultsFile, held);
    drop_kept_run(dir);
    return KeptRun::Unreadable;
  }
  if (carried) *carried = game ? std::move(game->carried) : std::string();
  return KeptRun::Found;
}

bool keep_next_game(const std::string& dir, std::int64_t keys_at, const std::string& carried) {
  const std::optional<std::string> results = read_file(kResultsFile);
  if (!results || keys_at < 0) return false;
  std::string text(kGameHeader);
  text += std::to_string(keys_at) + "\n" + std::to_string(results->size()) + "\n";
  text += *results;
  text += carried;
  // Never half written: the last game's start stays until this one is whole.
  if (!write_file(new_game_file(dir), text) ||
      ::rename(new_game_file(dir).c_str(), game_file(dir).c_str()) != 0) {
    ::unlink(new_game_file(dir).c_str());
    return false;
  }
  return true;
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
    const int fd = open_for_writing(keys_file(dir));
    if (fd < 0) drop_kept_run(dir);
    return fd;
  }
  // The games before the one taken up stay; its own keys go after them.
  std::uint64_t keys_at = 0;
  if (const std::optional<std::string> text = read_file(game_file(dir))) {
    const std::optional<GameStart> game = parse_game(*text);
    if (!game) {
      drop_kept_run(dir);
      return -1;
    }
    keys_at = game->keys_at;
  }
  const int fd = ::open(keys_file(dir).c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0 && ::ftruncate(fd, static_cast<off_t>(keys_at)) == 0 &&
      ::lseek(fd, 0, SEEK_END) == static_cast<off_t>(keys_at))
    return fd;
  if (fd >= 0) ::close(fd);
  drop_kept_run(dir);
  return -1;
}

void drop_kept_run(const std::string& dir) {
  ::unlink(held_file(dir).c_str());
  ::unlink(new_game_file(dir).c_str());
  ::unlink(game_file(dir).c_str());
  ::unlink(keys_file(dir).c_str());
  ::unlink(start_results(dir).c_str());
  ::unlink(build_file(dir).c_str());
  ::rmdir(dir.c_str());
}

}  // namespace escort
