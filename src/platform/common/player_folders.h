// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Where the window's game keeps a player's results and F12 pictures unless
// told to play in the current directory (--here): the player's own folders,
// found the way the XDG base and user directories say.
#pragma once

#include <cstddef>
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

// $XDG_STATE_HOME/escort, or $HOME/.local/state/escort, by the same rules:
// where the window keeps the run in progress.
std::optional<std::string> state_folder(const GetEnv& getenv);

// XDG_PICTURES_DIR from the value of a user-dirs.dirs file: the last line
// that sets it, "$HOME/..." or an absolute path in double quotes. Nothing when
// no line sets it to such a path.
std::optional<std::string> pictures_dir_in_user_dirs(const std::string& file_text,
                                                     const std::string& home);

// The longest user-dirs.dirs read; the ones desktops write are under 1 KiB.
inline constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;

// The folder for F12 pictures: XDG_PICTURES_DIR of the environment, else of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config by default), else ~/Pictures,
// when that is an existing directory; otherwise `fallback`. A user-dirs.dirs
// that is not a regular file of at most kMaxUserDirsBytes, or cannot be
// read, is passed over without waiting on it: *passed_over then says why.
std::string pictures_folder(const GetEnv& getenv, const std::string& fallback,
                            std::string* passed_over);

// What can be said of the data folder before anything is made: the HOME it
// is made in (when XDG_DATA_HOME does not name it) exists, its name is not
// too long, and when it exists it is the player's alone (see
// prepare_data_folder). False with *error set.
bool check_data_folder(const std::string& folder, const GetEnv& getenv, std::string* error);

// Makes `folder` and its missing parents (for the player alone, 0700), and
// an empty KIROKU.DAT in it when there is none; an existing KIROKU.DAT is
// left as it is. False with *error set when it cannot (and whatever it made
// is gone again), or when the folder is not the player's alone: owned by
// someone else, or writable by group or others. A KIROKU.DAT there that is
// a link is refused too: another may have put it there.
bool prepare_data_folder(const std::string& folder, std::string* error);

// Makes the state folder as prepare_data_folder makes the data folder, with
// nothing in it, under the same rule: the player's alone.
bool prepare_state_folder(const std::string& folder, std::string* error);

// Takes the lock of the state folder that one game at a time holds, for as
// long as it runs: a second window on the same folder must not take up or
// overwrite the run of the first. The descriptor, or -1 when another game
// holds it or it cannot be made.
int lock_state_folder(const std::string& folder);

}  // namespace escort
