// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/web/kept_run.h"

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

using page::kKeptRunDir;
using page::kKeptRunKeys;
// The build file marks a complete start: keep_run writes it after the results copy, and
// take_kept_run takes its absence for no run at all.
constexpr const char* kBuildFile = page::kKeptRunBuild;
constexpr const char* kStartResults = page::kKeptRunResults;

// The C library's file calls, not streams: a stream would link the whole of
// the C++ library's locale code into the page, a third of its size.
using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

bool write_file(const char* path, const std::string& bytes) {
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // The close is tested first so that it happens after a short write too; buffered bytes may fail
  // only there.
  return (std::fclose(out) == 0) && written;
}

}  // namespace

std::optional<std::string> read_file(const char* path) {
  File in(std::fopen(path, "rb"), &std::fclose);
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) bytes.append(buffer, got);
  // fread gives 0 at the end and on an error alike; without this a half-read file would pass for a
  // whole one.
  if (std::ferror(in.get())) return std::nullopt;
  return bytes;
}

KeptRun take_kept_run(const std::string& build, const std::string& held, KeyScript& script) {
  const std::optional<std::string> kept_build = read_file(kBuildFile);
  if (!kept_build) {
    drop_kept_run();
    return KeptRun::None;
  }
  if (*kept_build != build + "\n") {
    drop_kept_run();
    return KeptRun::OtherBuild;
  }
  // Not read at all when larger than any run the game leaves.
  struct stat keys_stat {};
  if (::stat(kKeptRunKeys, &keys_stat) == 0 &&
      static_cast<std::uint64_t>(keys_stat.st_size) > kMaxKeptRunBytes) {
    drop_kept_run();
    return KeptRun::Unreadable;
  }
  const std::optional<std::string> start = read_file(kStartResults);
  // The results may have grown since the run began but must still begin with its copy: a start of
  // "AB" agrees with held "ABC", not with "A" or "AC".
  if (start && held.compare(0, start->size(), *start) != 0) {
    drop_kept_run();
    return KeptRun::ResultsChanged;
  }
  const std::optional<std::string> keys = read_file(kKeptRunKeys);
  try {
    // A missing file is thrown as a script error to share the catch below.
    if (!start || !keys || keys->size() > kMaxKeptRunBytes) throw KeyScriptError(0, "incomplete");
    script = parse_key_script(*keys);
  } catch (const KeyScriptError&) {
    drop_kept_run();
    return KeptRun::Unreadable;
  }
  // Written only once the keys have parsed, so a run refused above leaves the results file
  // untouched.
  if (!write_file(kResultsFile, *start)) {
    drop_kept_run();
    return KeptRun::Unreadable;
  }
  return KeptRun::Found;
}

std::string results_now() { return read_file(kResultsFile).value_or(""); }

bool replay_kept_results(const std::string& held) {
  if (results_now() == held) return true;
  write_file(kResultsFile, held);
  return false;
}

int keep_run(const std::string& build, bool resumed) {
  if (!resumed) {
    // mkdir fails on a folder that exists, so leftovers go first.
    drop_kept_run();
    const std::optional<std::string> results = read_file(kResultsFile);
    if (!results || ::mkdir(kKeptRunDir, 0777) != 0 || !write_file(kStartResults, *results) ||
        !write_file(kBuildFile, build + "\n")) {
      drop_kept_run();
      return -1;
    }
  }
  // This empties the old keys, so a resumed run must have been read by take_kept_run before.
  const int fd = ::open(kKeptRunKeys, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) drop_kept_run();
  return fd;
}

// Failures are passed over, so a half-made run can be dropped too; the folder goes last because
// rmdir takes only an empty one.
void drop_kept_run() {
  std::remove(kKeptRunKeys);
  std::remove(kStartResults);
  std::remove(kBuildFile);
  ::rmdir(kKeptRunDir);
}

}  // namespace escort
