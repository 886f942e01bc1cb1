// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/sdl/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/common/page_contract.h"
#include "platform/common/png_writer.h"

namespace escort {

namespace {

// Enough for a held key and then some; beyond that something is wrong.
constexpr int kMaxSuffix = 999;

}  // namespace

std::string screenshot_stem(const std::tm& when) {
  char text[32];
  std::strftime(text, sizeof text, page::kPictureNameForm, &when);
  return text;
}

std::optional<std::string> save_screenshot(const std::string& dir, const std::tm& when,
                                           const std::uint8_t* rgb, int width, int height,
                                           std::string* error) {
  const std::string stem = screenshot_stem(when);
  for (int n = 1; n <= kMaxSuffix; ++n) {
    // Appended piece by piece: GCC 12 at -O3 takes "-" + to_string(n), an
    // insert at the front, for an overlapping copy (-Wrestrict).
    std::string name = stem;
    if (n > 1) {
      name += '-';
      name += std::to_string(n);
    }
    name += page::kPictureSuffix;
    const std::string path = dir + "/" + name;
    // O_EXCL: the name is ours only if nothing had it, not even a dangling link.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      if (error) *error = path + ": " + std::strerror(errno);
      return std::nullopt;
    }
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
      if (error) *error = path + ": " + std::strerror(errno);
      close(fd);
      unlink(path.c_str());
      return std::nullopt;
    }
    std::string why;
    bool ok = write_png_rgb(file, rgb, width, height, &why);
    if (std::fflush(file) != 0 && ok) {
      ok = false;
      why = std::strerror(errno);
    }
    if (std::fclose(file) != 0 && ok) {
      ok = false;
      why = std::strerror(errno);
    }
    if (!ok) {
      if (error) *error = path + ": " + why;
      unlink(path.c_str());
      return std::nullopt;
    }
    return name;
  }
  if (error) *error = dir + "/" + stem + ".png: every name up to -999 is taken";
  return std::nullopt;
}

}  // namespace escort
