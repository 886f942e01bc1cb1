#include "platform/common/player_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "in_temp_dir.h"
#include "printers.h"

namespace escort {
namespace {

using Env = std::map<std::string, std::string>;

GetEnv lookup_in(const Env& env) {
  return [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
}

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

TEST(PlayerFolders, PicturesDirAsUserDirsWritesIt) {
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
  for (const char* dir : {"home", "home/Pictures", "home/Bilder", "config", "elsewhere"})
    std::filesystem::create_directory(temp.path() / dir);
  std::ofstream(temp.path() / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  std::ofstream(temp.path() / "plain-file") << "";
  const std::string elsewhere = (temp.path() / "elsewhere").string();
  const std::string file = (temp.path() / "plain-file").string();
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
    EXPECT_EQ(pictures_folder(lookup_in(c.env), "/results"), c.folder) << described;
  }
}

TEST(PlayerFolders, PreparingMakesTheFolderAndAnEmptyFileAndKeepsWhatIsThere) {
  testing::TempDir temp;
  const std::filesystem::path folder = temp.path() / "a/b/escort";
  std::string error;
  ASSERT_TRUE(prepare_data_folder(folder.string(), &error)) << error;
  EXPECT_EQ(std::filesystem::file_size(folder / "KIROKU.DAT"), 0u);
  for (const auto& made : {temp.path() / "a", temp.path() / "a/b", folder})
    EXPECT_EQ(octal_mode(std::filesystem::status(made).permissions()), "0700") << made;

  // Results are never touched again.
  std::ofstream(folder / "KIROKU.DAT", std::ios::binary) << "1,100,10,0,0\r\n";
  ASSERT_TRUE(prepare_data_folder(folder.string(), &error)) << error;
  EXPECT_EQ(std::filesystem::file_size(folder / "KIROKU.DAT"), 14u);

  // Nor a link by that name, even one that leads nowhere.
  const std::filesystem::path linked = temp.path() / "linked";
  std::filesystem::create_directory(linked);
  std::filesystem::create_symlink(temp.path() / "nowhere", linked / "KIROKU.DAT");
  ASSERT_TRUE(prepare_data_folder(linked.string(), &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "nowhere"));
  EXPECT_TRUE(std::filesystem::is_symlink(linked / "KIROKU.DAT"));
}

TEST(PlayerFolders, PreparingSaysWhyItCannot) {
  testing::TempDir temp;
  std::ofstream(temp.path() / "file") << "";
  const struct {
    std::string folder;
    std::string says;
  } cases[] = {
      {(temp.path() / "file").string(), (temp.path() / "file").string() + ": not a directory"},
      {(temp.path() / "file/escort").string(),
       (temp.path() / "file/escort").string() + ": Not a directory"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(prepare_data_folder(c.folder, &error)) << c.folder;
    EXPECT_EQ(error, c.says);
  }
}

}  // namespace
}  // namespace escort
