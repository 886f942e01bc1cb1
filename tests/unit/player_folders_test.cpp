// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/common/player_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "in_temp_dir.h"
#include "printers.h"

namespace escort {
namespace {

using Env = std::map<std::string, std::string>;

// The returned function keeps a reference to env and hands out pointers into its strings, so the
// map must outlive it and stay unchanged meanwhile. A temporary, as in lookup_in({}), lasts just
// for the full expression it stands in. A name that is not in the map gives nullptr, which differs
// from a name set to "".
GetEnv lookup_in(const Env& env) {
  return [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
}

// XDG_DATA_HOME wins when it is an absolute path. Relative or empty, it counts as unset and HOME
// with .local/share takes over. HOME must be absolute as well, so "home/ann" alone gives no folder
// at all.
TEST(PlayerFolders, DataFolderFollowsTheBaseDirectories) {
  const struct {
    Env env;
    std::optional<std::string> folder;
  } cases[] = {
      {{{"HOME", "/home/ann"}}, "/home/ann/.local/share/escort"},
      {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data"}}, "/data/escort"},
      {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "data"}}, "/home/ann/.local/share/escort"},
      {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", ""}}, "/home/ann/.local/share/escort"},
      {{{"XDG_DATA_HOME", "/data"}}, "/data/escort"},
      {{}, std::nullopt},
      {{{"HOME", ""}}, std::nullopt},
      {{{"HOME", "home/ann"}}, std::nullopt},
  };
  for (const auto& c : cases) {
    std::string described;
    for (const auto& [k, v] : c.env) described += k + "=" + v + " ";
    EXPECT_EQ(data_folder(lookup_in(c.env)), c.folder) << described;
  }
}

// The same rules with another variable and another default. The case with XDG_DATA_HOME set shows
// that it has no say in where the state goes.
TEST(PlayerFolders, StateFolderFollowsTheBaseDirectories) {
  const struct {
    Env env;
    std::optional<std::string> folder;
  } cases[] = {
      {{{"HOME", "/home/ann"}}, "/home/ann/.local/state/escort"},
      {{{"HOME", "/home/ann"}, {"XDG_STATE_HOME", "/state"}}, "/state/escort"},
      {{{"HOME", "/home/ann"}, {"XDG_STATE_HOME", "state"}}, "/home/ann/.local/state/escort"},
      {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data"}}, "/home/ann/.local/state/escort"},
      {{{"HOME", "ann"}}, std::nullopt},
  };
  for (const auto& c : cases) {
    std::string described;
    for (const auto& [k, v] : c.env) described += k + "=" + v + " ";
    EXPECT_EQ(state_folder(lookup_in(c.env)), c.folder) << described;
  }
}

// The state folder is made as the data folder is, and refused as it is when
// others may write in it; one game at a time holds its lock.
TEST(PlayerFolders, TheStateFolderIsThePlayersAloneAndOneGamesAtATime) {
  testing::TempDir temp;
  // Neither level exists yet, so the mode check below covers the parent made on the way as well as
  // the folder itself.
  const std::filesystem::path folder = temp.path() / "state/escort";
  std::string error;
  ASSERT_TRUE(prepare_state_folder(folder.string(), &error)) << error;
  for (const auto& made : {temp.path() / "state", folder})
    EXPECT_EQ(octal_mode(std::filesystem::status(made).permissions()), "0700") << made;
  EXPECT_TRUE(std::filesystem::is_empty(folder));

  // The result is a descriptor that holds the lock while it is open. A second call is refused with
  // -1 even from the same process, and closing the first descriptor is what frees the folder for
  // the third call.
  const int first = lock_state_folder(folder.string());
  ASSERT_GE(first, 0);
  EXPECT_EQ(lock_state_folder(folder.string()), -1);
  close(first);
  const int again = lock_state_folder(folder.string());
  EXPECT_GE(again, 0);
  close(again);

  // The folder exists by now and was accepted before, so this shows that the mode is checked on
  // each call and not just when the folder is made.
  std::filesystem::permissions(folder, std::filesystem::perms::all);
  EXPECT_FALSE(prepare_state_folder(folder.string(), &error));
  EXPECT_EQ(error, folder.string() + ": others may write in the folder (mode 0777)");
}

TEST(PlayerFolders, PicturesDirAsUserDirsWritesIt) {
  // The second argument of the call stands in for $HOME. It is replaced only as a whole path
  // component: "$HOME" and "$HOME/..." are taken, "$HOMEPICS" is not. Blanks before the name and a
  // missing final newline do no harm.
  const struct {
    const char* text;
    std::optional<std::string> dir;
  } cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ann/Pictures"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/ann/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/pics\"", "/srv/pics"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann"},
      // sh's double quotes: a backslash keeps the next character.
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/ann/My \"Pics\""},
      // The last line that sets it counts.
      {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/ann/b"},
      // Neither $HOME/ nor absolute, unquoted, unclosed, commented out: not set.
      {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOMEPICS\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\n", std::nullopt},
      {"#XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pictures_dir_in_user_dirs(c.text, "/home/ann"), c.dir) << c.text;
}

TEST(PlayerFolders, PicturesGoWhereThePlayerKeepsThemElseBesideTheResults) {
  testing::TempDir temp;
  const std::string home = (temp.path() / "home").string();
  const std::string config = (temp.path() / "config").string();
  // The folders must exist, as a named one that does not gives "/results". "home" comes before its
  // subfolders because create_directory makes one level at a time.
  for (const char* dir : {"home", "home/Pictures", "home/Bilder", "config", "elsewhere"})
    std::filesystem::create_directory(temp.path() / dir);
  // The unnamed stream is destroyed at the end of the statement, so the text is written out and
  // the file closed before anything reads it.
  std::ofstream(temp.path() / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  std::ofstream(temp.path() / "plain-file") << "";
  const std::string elsewhere = (temp.path() / "elsewhere").string();
  const std::string file = (temp.path() / "plain-file").string();
  // XDG_PICTURES_DIR in the environment comes first, then the line in user-dirs.dirs, then
  // Pictures under HOME. The first case has no user-dirs.dirs to find and so ends at Pictures. A
  // choice that proves to be no directory goes straight to "/results"; the next in order is not
  // tried.
  const struct {
    Env env;
    std::string folder;
  } cases[] = {
      {{{"HOME", home}}, home + "/Pictures"},
      {{{"HOME", home}, {"XDG_CONFIG_HOME", config}}, home + "/Bilder"},
      {{{"HOME", home}, {"XDG_CONFIG_HOME", config}, {"XDG_PICTURES_DIR", elsewhere}}, elsewhere},
      // What is named but is no directory: beside the results.
      {{{"HOME", home}, {"XDG_PICTURES_DIR", file}}, "/results"},
      {{{"HOME", home}, {"XDG_PICTURES_DIR", home + "/missing"}}, "/results"},
      {{{"HOME", file}}, "/results"},
      {{}, "/results"},
      // A relative XDG_PICTURES_DIR is not one.
      {{{"HOME", home}, {"XDG_PICTURES_DIR", "elsewhere"}}, home + "/Pictures"},
  };
  for (const auto& c : cases) {
    std::string described;
    for (const auto& [k, v] : c.env) described += k + "=" + v + " ";
    std::string passed_over;
    EXPECT_EQ(pictures_folder(lookup_in(c.env), "/results", &passed_over), c.folder) << described;
    // Falling back to "/results" is not reported here, nor is a user-dirs.dirs that does not
    // exist. The text is for a file that is there but was not read.
    EXPECT_EQ(passed_over, "") << described;
  }
}

// A user-dirs.dirs that is no small regular file is passed over at once, with
// a word why: it never blocks (a FIFO), never reads without end (a link to
// /dev/zero) and never aborts (a directory).
TEST(PlayerFolders, AUserDirsThatIsNoSmallFileIsPassedOver) {
  testing::TempDir temp;
  const std::string home = (temp.path() / "home").string();
  // Both folders exist, so the answer alone tells whether the file was read: Bilder if it was,
  // Pictures if it was passed over.
  std::filesystem::create_directories(temp.path() / "home/Pictures");
  std::filesystem::create_directories(temp.path() / "home/Bilder");
  const std::string set_bilder = "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* why;  // nullptr: read
  } cases[] = {
      {"a directory", [](const auto& f) { std::filesystem::create_directory(f); },
       "not a regular file"},
      {"a FIFO", [](const auto& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
       "not a regular file"},
      {"a link to /dev/zero",
       [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); },
       "not a regular file"},
      {"over 64 KiB",
       [&](const auto& f) {
         // The valid setting stands at the start and the padding alone fills the limit, so the
         // file is too large by the length of the setting. A reader that merely stopped at the
         // limit would still find Bilder and fail the test.
         std::ofstream(f) << set_bilder << std::string(kMaxUserDirsBytes, '#');
       },
       "larger than 64 KiB"},
      {"at most 64 KiB",
       [&](const auto& f) {
         // Setting and padding together come to exactly kMaxUserDirsBytes, so the limit itself is
         // still accepted. The padding is one long comment line and sets nothing.
         std::ofstream(f) << set_bilder << std::string(kMaxUserDirsBytes - set_bilder.size(), '#');
       },
       nullptr},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets a config folder of its own, since each makes an entry of the same name.
    const std::filesystem::path config = temp.path() / ("config" + std::to_string(n++));
    std::filesystem::create_directory(config);
    c.make(config / "user-dirs.dirs");
    const Env env{{"HOME", home}, {"XDG_CONFIG_HOME", config.string()}};
    std::string passed_over;
    const std::string folder = pictures_folder(lookup_in(env), "/results", &passed_over);
    if (c.why) {
      EXPECT_EQ(folder, home + "/Pictures") << c.name;
      EXPECT_EQ(passed_over, (config / "user-dirs.dirs").string() + " is passed over: " + c.why)
          << c.name;
    } else {
      EXPECT_EQ(folder, home + "/Bilder") << c.name;
      EXPECT_EQ(passed_over, "") << c.name;
    }
  }
}

TEST(PlayerFolders, PreparingMakesTheFolderAndAnEmptyFileAndKeepsWhatIsThere) {
  testing::TempDir temp;
  // Three levels are missing, and each one made must come out with mode 0700, not just the last.
  const std::filesystem::path folder = temp.path() / "a/b/escort";
  std::string error;
  ASSERT_TRUE(prepare_data_folder(folder.string(), &error)) << error;
  // file_size throws when there is no file, so this checks that the file exists as well as that it
  // is empty.
  EXPECT_EQ(std::filesystem::file_size(folder / "KIROKU.DAT"), 0u);
  for (const auto& made : {temp.path() / "a", temp.path() / "a/b", folder})
    EXPECT_EQ(octal_mode(std::filesystem::status(made).permissions()), "0700") << made;

  // Results are never touched again.
  std::ofstream(folder / "KIROKU.DAT", std::ios::binary) << "1,100,10,0,0\r\n";
  // Preparing runs at a folder already in use too, so it must succeed there without emptying the
  // file. The record is 12 characters plus CR and LF, hence 14 bytes.
  ASSERT_TRUE(prepare_data_folder(folder.string(), &error)) << error;
  EXPECT_EQ(std::filesystem::file_size(folder / "KIROKU.DAT"), 14u);
}

// A folder that others may write in, or another's, is refused before
// anything is made or opened in it; so is a KIROKU.DAT there that is a link
// (another could have put it there to have the results written over a file
// of the player's). What the link leads to is never touched.
TEST(PlayerFolders, AFolderThatIsNotThePlayersAloneIsRefused) {
  testing::TempDir temp;
  const std::filesystem::path notes = temp.path() / "notes";
  std::ofstream(notes) << "my notes";
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    std::string says;  // after the folder's name
  } cases[] = {
      {"mode 0777",
       [](const auto& f) { std::filesystem::permissions(f, std::filesystem::perms::all); },
       ": others may write in the folder (mode 0777)"},
      {"mode 0770",
       [](const auto& f) {
         // Write permission for the group is enough to be refused, even with nothing granted to
         // the rest.
         std::filesystem::permissions(
             f, std::filesystem::perms::owner_all | std::filesystem::perms::group_all);
       },
       ": others may write in the folder (mode 0770)"},
      {"a link to the player's notes",
       [&](const auto& f) { std::filesystem::create_symlink(notes, f / "KIROKU.DAT"); },
       "/KIROKU.DAT: a link, where the game keeps only a file of its own"},
      {"a link that leads nowhere",
       [&](const auto& f) {
         // A test that follows links would say that nothing exists here, and opening the name for
         // writing could create the target. So the link itself has to be looked at.
         std::filesystem::create_symlink(temp.path() / "nowhere", f / "KIROKU.DAT");
       },
       "/KIROKU.DAT: a link, where the game keeps only a file of its own"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::filesystem::path folder = temp.path() / std::to_string(n++) / "escort";
    std::filesystem::create_directories(folder);
    // create_directories leaves the mode to the umask. Setting 0700 makes sure that each case is
    // refused for what its own make does, and not for a group-writable folder.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    c.make(folder);
    std::string error;
    // The check and the preparation must both refuse, and in the same words.
    EXPECT_FALSE(check_data_folder(folder.string(), lookup_in({}), &error)) << c.name;
    EXPECT_EQ(error, folder.string() + c.says) << c.name;
    // Cleared so that the next comparison cannot pass on the text left by the check.
    error.clear();
    EXPECT_FALSE(prepare_data_folder(folder.string(), &error)) << c.name;
    EXPECT_EQ(error, folder.string() + c.says) << c.name;
    // symlink_status looks at the link and not at its target; otherwise the player's notes would
    // count as a regular file here. It also shows that no KIROKU.DAT was made in the folders with
    // a bad mode, and that the links were not replaced by files.
    EXPECT_FALSE(
        std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / "KIROKU.DAT")))
        << c.name;
  }
  // This is the target of the dangling link, which would exist now if anything had been opened for
  // writing through it.
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "nowhere"));
  std::ifstream in(notes);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "my notes");

  // Another user's: only root can make one to try.
  const std::filesystem::path theirs = temp.path() / "theirs";
  std::filesystem::create_directory(theirs);
  // With mode 0700 the owner is the only thing left to object to.
  std::filesystem::permissions(theirs, std::filesystem::perms::owner_all);
  // Without the right to change owners chown fails, and this part is skipped without a failure.
  if (chown(theirs.c_str(), 65534, 65534) == 0) {
    std::string error;
    EXPECT_FALSE(check_data_folder(theirs.string(), lookup_in({}), &error));
    EXPECT_EQ(error, theirs.string() + ": the folder belongs to another user");
  }
}

TEST(PlayerFolders, PreparingSaysWhyItCannotAndLeavesNothingItMade) {
  testing::TempDir temp;
  std::ofstream(temp.path() / "file") << "";
  // A path that is itself a file gets the game's own wording, while a failure to make a folder
  // gives the system's error text. That message names the folder that could not be made, so the
  // last case stops at the 300-character name and does not mention "escort".
  const struct {
    std::string folder;
    std::string says;
  } cases[] = {
      {(temp.path() / "file").string(), (temp.path() / "file").string() + ": not a directory"},
      {(temp.path() / "file/escort").string(),
       (temp.path() / "file/escort").string() + ": Not a directory"},
      // Three folders made on the way, then the fourth fails: all go again.
      {(temp.path() / "a/b/c/" / std::string(300, 'x') / "escort").string(),
       (temp.path() / "a/b/c/" / std::string(300, 'x')).string() + ": File name too long"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(prepare_data_folder(c.folder, &error)) << c.folder;
    EXPECT_EQ(error, c.says);
    // Only the last case can leave "a" behind: a, a/b and a/b/c are made before the long name
    // fails, and all three must be removed.
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "a")) << c.folder;
  }
}

// What is known before the window opens: a HOME that is not there is never
// made, and a name too long for the system is refused before a folder of it
// is made.
TEST(PlayerFolders, CheckingRefusesAMissingHomeAndANameTooLong) {
  testing::TempDir temp;
  const std::string home = (temp.path() / "gone").string();
  // A single component of PATH_MAX characters puts the path over the limit however short the
  // temporary folder's name is.
  const std::string deep = temp.path().string() + "/" + std::string(PATH_MAX, 'd') + "/escort";
  // The environment is passed beside the folder because HOME matters only when the folder was
  // derived from it. The case with HOME at the temporary folder is accepted although .local/share
  // is missing there: only HOME itself has to exist.
  const struct {
    Env env;
    std::string folder;
    std::string says;  // "": accepted
  } cases[] = {
      {{{"HOME", home}}, home + "/.local/share/escort", home + " (HOME): no such directory"},
      // XDG_DATA_HOME names the folder: HOME plays no part.
      {{{"HOME", home}, {"XDG_DATA_HOME", temp.path().string()}},
       temp.path().string() + "/escort",
       ""},
      {{{"HOME", temp.path().string()}}, temp.path().string() + "/.local/share/escort", ""},
      {{{"XDG_DATA_HOME", deep}}, deep, deep + ": File name too long"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(check_data_folder(c.folder, lookup_in(c.env), &error), c.says.empty()) << c.folder;
    // An accepted folder must leave the error text empty.
    EXPECT_EQ(error, c.says);
  }
  EXPECT_FALSE(std::filesystem::exists(home));
}

}  // namespace
}  // namespace escort
