// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/common/player_folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string_view>
#include <vector>

namespace escort {

namespace {

// Only an absolute path counts: a relative one would depend on where the
// game was started.
std::optional<std::string> absolute(const char* value) {
  if (!value || value[0] != '/') return std::nullopt;
  return std::string(value);
}

bool is_directory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A small regular file read whole: never a FIFO (opened without waiting for
// a writer), a device or a directory, nor more than `limit` bytes. False
// with *why set, empty when there is no such file at all.
bool read_small_file(const std::string& path, std::size_t limit, std::string* text,
                     std::string* why) {
  why->clear();
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) *why = std::strerror(errno);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    *why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    *why = "not a regular file";
  } else if (static_cast<std::uint64_t>(st.st_size) > limit) {
    *why = "larger than " + std::to_string(limit / 1024) + " KiB";
  } else {
    std::vector<char> buf(limit + 1);
    std::size_t got = 0;
    for (;;) {
      const ssize_t n = read(fd, buf.data() + got, buf.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        *why = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
      // It grew while being read.
      if (got > limit) {
        *why = "larger than " + std::to_string(limit / 1024) + " KiB";
        break;
      }
    }
    if (why->empty()) text->assign(buf.data(), got);
  }
  close(fd);
  return why->empty();
}

// The folder, when it exists, is the player's alone; KIROKU.DAT in it is no
// link. True when it does not exist.
bool players_alone(const std::string& folder, std::string* error) {
  struct stat st;
  if (stat(folder.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    *error = folder + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    *error = folder + ": not a directory";
    return false;
  }
  if (st.st_uid != geteuid()) {
    *error = folder + ": the folder belongs to another user";
    return false;
  }
  if (st.st_mode & (S_IWGRP | S_IWOTH)) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    *error = folder + ": others may write in the folder (mode " + mode + ")";
    return false;
  }
  const std::string file = folder + "/KIROKU.DAT";
  if (lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    *error = file + ": a link, where the game keeps only a file of its own";
    return false;
  }
  return true;
}

// Undoes make_players_folder's folders, the deepest first.
bool undo_folders(const std::vector<std::string>& made) {
  for (auto it = made.rbegin(); it != made.rend(); ++it) rmdir(it->c_str());
  return false;
}

// Each missing folder on the way, as mkdir -p does, noted in made; on a
// failure, or when folder is not the player's alone, the ones made go again.
bool make_players_folder(const std::string& folder, std::vector<std::string>& made,
                         std::string* error) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) == 0) {
      made.push_back(part);
    } else if (errno != EEXIST) {
      *error = part + ": " + std::strerror(errno);
      return undo_folders(made);
    }
    if (slash == std::string::npos) break;
  }
  if (!players_alone(folder, error)) return undo_folders(made);
  return true;
}

}  // namespace

std::optional<std::string> state_folder(const GetEnv& getenv) {
  if (std::optional<std::string> state_home = absolute(getenv("XDG_STATE_HOME")))
    return *state_home + "/escort";
  if (std::optional<std::string> home = absolute(getenv("HOME")))
    return *home + "/.local/state/escort";
  return std::nullopt;
}

std::optional<std::string> data_folder(const GetEnv& getenv) {
  if (std::optional<std::string> data_home = absolute(getenv("XDG_DATA_HOME")))
    return *data_home + "/escort";
  if (std::optional<std::string> home = absolute(getenv("HOME")))
    return *home + "/.local/share/escort";
  return std::nullopt;
}

std::optional<std::string> pictures_dir_in_user_dirs(const std::string& file_text,
                                                     const std::string& home) {
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  std::optional<std::string> found;
  std::istringstream lines(file_text);
  std::string line;
  while (std::getline(lines, line)) {
    std::string_view rest(line);
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    if (!rest.starts_with(kKey)) continue;
    rest.remove_prefix(kKey.size());
    // The value as sh reads it in double quotes: a backslash keeps the next
    // character.
    std::string value;
    bool closed = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == '"') {
        closed = true;
        break;
      }
      if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
      value += rest[i];
    }
    if (!closed) continue;
    if (value == "$HOME" || value.starts_with("$HOME/"))
      found = home + value.substr(5);
    else if (value.starts_with('/'))
      found = value;
  }
  return found;
}

std::string pictures_folder(const GetEnv& getenv, const std::string& fallback,
                            std::string* passed_over) {
  passed_over->clear();
  std::optional<std::string> home = absolute(getenv("HOME"));
  std::optional<std::string> chosen = absolute(getenv("XDG_PICTURES_DIR"));
  if (!chosen && home) {
    std::optional<std::string> config = absolute(getenv("XDG_CONFIG_HOME"));
    if (!config) config = *home + "/.config";
    const std::string file = *config + "/user-dirs.dirs";
    std::string text, why;
    if (read_small_file(file, kMaxUserDirsBytes, &text, &why))
      chosen = pictures_dir_in_user_dirs(text, *home);
    else if (!why.empty())
      *passed_over = file + " is passed over: " + why;
    if (!chosen) chosen = *home + "/Pictures";
  }
  return chosen && is_directory(*chosen) ? *chosen : fallback;
}

bool check_data_folder(const std::string& folder, const GetEnv& getenv, std::string* error) {
  // Made in HOME, never HOME itself: a HOME that is not there is a mistake
  // of the account, not a folder to make.
  if (!absolute(getenv("XDG_DATA_HOME"))) {
    if (std::optional<std::string> home = absolute(getenv("HOME")); home && !is_directory(*home)) {
      *error = *home + " (HOME): no such directory";
      return false;
    }
  }
  // mkdir would make folder after folder before the name fails.
  if (folder.size() + std::strlen("/KIROKU.DAT") >= PATH_MAX) {
    *error = folder + ": " + std::strerror(ENAMETOOLONG);
    return false;
  }
  return players_alone(folder, error);
}

bool prepare_data_folder(const std::string& folder, std::string* error) {
  std::vector<std::string> made;
  auto undo = [&made] { return undo_folders(made); };
  if (!make_players_folder(folder, made, error)) return false;
  // O_EXCL never opens what is there, not even a dangling link.
  const std::string file = folder + "/KIROKU.DAT";
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return players_alone(folder, error);
    *error = file + ": " + std::strerror(errno);
    return undo();
  }
  close(fd);
  return true;
}

bool prepare_state_folder(const std::string& folder, std::string* error) {
  std::vector<std::string> made;
  return make_players_folder(folder, made, error);
}

int lock_state_folder(const std::string& folder) {
  const std::string file = folder + "/lock";
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace escort
