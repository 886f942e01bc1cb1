// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/headless/snapshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/common/png_writer.h"
#include "platform/common/text_rows.h"

namespace escort {

namespace {

// Enough for leftovers of killed runs that had this run's process id.
constexpr int kMaxTries = 100;

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& why) {
  throw SnapshotError("cannot write the snapshot file " + path.string() + ": " + why);
}

// Puts bytes (or, with png, the picture) at path: written under a name no
// other run uses (a dot, the file's name, this process's id and a count),
// made anew with O_EXCL and O_NOFOLLOW, then renamed over path. A rename
// replaces a link that stands at path; it never writes through it.
void replace_file(const std::filesystem::path& path, const std::string& bytes,
                  const std::vector<std::uint8_t>* png = nullptr) {
  static int count = 0;
  std::filesystem::path tmp;
  int fd = -1;
  for (int tries = 0; fd < 0; ++tries) {
    // Built by appending: GCC 12 at -O3 takes "." + std::string for an
    // overlapping copy.
    std::string name(1, '.');
    name += path.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(++count);
    name += ".tmp";
    tmp = path.parent_path() / name;
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || tries == kMaxTries)) fail(path, std::strerror(errno));
  }
  std::string why;
  if (png) {
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
      why = std::strerror(errno);
      ::close(fd);
    } else {
      if (!write_png_rgb(file, png->data(), kPlaneWidth, kPlaneHeight, &why)) {
        if (why.empty()) why = "the PNG writer failed";
      } else if (std::fflush(file) != 0) {
        why = std::strerror(errno);
      }
      if (std::fclose(file) != 0 && why.empty()) why = std::strerror(errno);
    }
  } else {
    std::string_view rest = bytes;
    while (!rest.empty() && why.empty()) {
      const ssize_t n = ::write(fd, rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0)
        why = n < 0 ? std::strerror(errno) : "nothing written";
      else
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::close(fd) != 0 && why.empty() && errno != EINTR) why = std::strerror(errno);
  }
  if (why.empty() && ::rename(tmp.c_str(), path.c_str()) != 0) why = std::strerror(errno);
  if (!why.empty()) {
    ::unlink(tmp.c_str());
    fail(path, why);
  }
}

}  // namespace

std::string snapshot_text(const Cell* text) {
  std::string out;
  for (int r = 0; r < kTextRows; ++r) {
    out += text_row_utf8(text + r * kTextCols);
    out += '\n';
  }
  return out;
}

std::string snapshot_attr(const Cell* text) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
  std::string out;
  out.reserve(kTextRows * (kTextCols + 1));
  for (int r = 0; r < kTextRows; ++r) {
    for (int c = 0; c < kTextCols; ++c) out += kDigits[text[r * kTextCols + c].attr & 31];
    out += '\n';
  }
  return out;
}

void write_snapshot(const Screen& screen, FrameComposer& composer, const std::filesystem::path& dir,
                    const std::string& name) {
  const Cell* text = &screen.cell(1, 1);
  replace_file(dir / (name + ".txt"), snapshot_text(text));
  replace_file(dir / (name + ".attr"), snapshot_attr(text));
  composer.compose_full(screen);
  const std::vector<std::uint8_t> rgb = composer.rgb();
  replace_file(dir / (name + ".png"), {}, &rgb);
}

}  // namespace escort
