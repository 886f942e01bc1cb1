#include "platform/common/player_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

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

}  // namespace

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

std::string pictures_folder(const GetEnv& getenv, const std::string& fallback) {
  std::optional<std::string> home = absolute(getenv("HOME"));
  std::optional<std::string> chosen = absolute(getenv("XDG_PICTURES_DIR"));
  if (!chosen && home) {
    std::optional<std::string> config = absolute(getenv("XDG_CONFIG_HOME"));
    if (!config) config = *home + "/.config";
    std::ifstream in(*config + "/user-dirs.dirs", std::ios::binary);
    if (in) {
      const std::string text{std::istreambuf_iterator<char>(in), {}};
      chosen = pictures_dir_in_user_dirs(text, *home);
    }
    if (!chosen) chosen = *home + "/Pictures";
  }
  return chosen && is_directory(*chosen) ? *chosen : fallback;
}

bool prepare_data_folder(const std::string& folder, std::string* error) {
  // Each missing folder on the way, as mkdir -p does.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      *error = part + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  if (!is_directory(folder)) {
    *error = folder + ": not a directory";
    return false;
  }
  // O_EXCL never opens what is there, not even a dangling link.
  const std::string file = folder + "/KIROKU.DAT";
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return true;
    *error = file + ": " + std::strerror(errno);
    return false;
  }
  close(fd);
  return true;
}

}  // namespace escort
