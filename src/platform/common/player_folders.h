// Where the window's game keeps a player's results and F12 pictures unless
// told to play in the current directory (--here): the player's own folders,
// found the way the XDG base and user directories say.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace escort {

// Gives an environment variable's value, or nullptr.
using GetEnv = std::function<const char*(const char*)>;

// $XDG_DATA_HOME/escort, or $HOME/.local/share/escort when XDG_DATA_HOME is
// not an absolute path (the base directories say a relative one is
// ignored). Nothing when HOME is not absolute either.
std::optional<std::string> data_folder(const GetEnv& getenv);

// XDG_PICTURES_DIR from the value of a user-dirs.dirs file: the last line
// that sets it, "$HOME/..." or an absolute path in double quotes. Nothing when
// no line sets it to such a path.
std::optional<std::string> pictures_dir_in_user_dirs(const std::string& file_text,
                                                     const std::string& home);

// The folder for F12 pictures: XDG_PICTURES_DIR of the environment, else of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config by default), else ~/Pictures,
// when that is an existing directory; otherwise `fallback`.
std::string pictures_folder(const GetEnv& getenv, const std::string& fallback);

// Makes `folder` and its missing parents (for the player alone, 0700), and
// an empty KIROKU.DAT in it when there is none. An existing file, or a link
// by that name, is left as it is. False with *error set when it cannot.
bool prepare_data_folder(const std::string& folder, std::string* error);

}  // namespace escort
