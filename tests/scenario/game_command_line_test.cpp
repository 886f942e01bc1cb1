// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// escort's command line, run with no display at all: what it says and does
// before it would open a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "in_temp_dir.h"
#include "platform/common/version.h"
#include "printers.h"
#include "scenario.h"

namespace escort::testing {
namespace {

using namespace std::string_literals;

#ifdef ESCORT_GAME

constexpr char kUsage[] =
    "usage: escort [--here] [--fullscreen] [--record FILE] [--replay FILE]\n"
    "              [--lang ja|en] [--help] [--version]\n";

Scenario run_game(const std::vector<std::string>& args, RunOptions options = {}) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    options.unset_env.push_back(name);
  return run_program(ESCORT_GAME, args, options);
}

std::vector<std::string> files_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(GameCommandLine, HelpAndVersionNeedNoDisplay) {
  Scenario version = run_game({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("escort ") + kVersion + "\n");
  EXPECT_EQ(version.err, "");

  Scenario help = run_game({"--fullscreen", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.substr(0, sizeof kUsage - 1), kUsage);
  EXPECT_LE(widest_line(help.out), 80u) << help.out;
  for (const char* option : {"--here", "--fullscreen", "--record FILE", "--replay FILE",
                             "--lang ja|en", "--help", "--version"})
    EXPECT_NE(help.out.find(std::string("\n  ") + option), std::string::npos) << option;
}

TEST(GameCommandLine, MistakesEndWithOneLineAndTheUsageBeforeAnyWindow) {
  RunOptions options;
  options.files.push_back({"taken.txt", "someone's"});
  options.files.push_back({"bad.txt", "<RET>\n<clock:25:00:00>"});
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--frob"}, "escort: unknown option \"--frob\"\n"},
      {{"KIROKU.DAT"}, "escort: unexpected argument \"KIROKU.DAT\"\n"},
      {{"--record"}, "escort: --record needs a value (FILE)\n"},
      {{"--replay"}, "escort: --replay needs a value (FILE)\n"},
      {{"--lang", "de"}, "escort: --lang takes ja or en, not \"de\"\n"},
      {{"--fullscreen=1"}, "escort: --fullscreen takes no value\n"},
      // Never through a file that is there already.
      {{"--record", "taken.txt"},
       "escort: cannot record into \"taken.txt\": it exists already (a recording never "
       "overwrites a file)\n"},
      {{"--record", "no-dir/rec.txt"},
       "escort: cannot record into \"no-dir/rec.txt\": No such file or directory\n"},
      {{"--replay", "none.txt"},
       "escort: cannot open the key script \"none.txt\": No such file or directory\n"},
      {{"--replay", "."}, "escort: cannot read the key script \".\": Is a directory\n"},
      {{"--replay", "bad.txt"},
       "escort: \"bad.txt\", line 2: clock \"25:00:00\": use HH:MM:SS, 00:00:00 to 23:59:59\n"},
      // A bad replay is found before a recording is made for it.
      {{"--record", "new.txt", "--replay", "bad.txt"}, "escort: \"bad.txt\", line 2: "},
      // Which of two recordings was meant cannot be told: neither is made.
      {{"--record", "a.txt", "--record", "b.txt"}, "escort: --record is given more than once\n"},
  };
  for (const auto& c : cases) {
    Scenario s = run_game(c.args, options);
    EXPECT_EQ(s.status, 2) << c.args[0];
    EXPECT_EQ(s.out, "") << c.args[0];
    EXPECT_EQ(s.err.substr(0, std::string(c.says).size()), c.says) << s.err;
    EXPECT_EQ(s.err.substr(s.err.find('\n') + 1), kUsage) << s.err;
    EXPECT_EQ(files_in(s.dir), (std::vector<std::string>{"KIROKU.DAT", "bad.txt", "stderr.txt",
                                                         "stdout.txt", "taken.txt"}))
        << c.args[0];
    EXPECT_EQ(s.kiroku(), ""s);
  }
}

// Standard output that cannot be written (a full disk, a pipe nobody reads)
// fails as coreutils programs fail: a line on standard error and status 1,
// never a death by SIGPIPE without a word.
TEST(GameCommandLine, HelpAndVersionThatCannotBeWrittenFail) {
  RunOptions full, unread;
  full.stdout_path = "/dev/full";
  unread.stdout_unread_pipe = true;
  for (const char* option : {"--help", "--version"}) {
    Scenario s = run_game({option}, full);
    EXPECT_EQ(s.status, 1) << option;
    EXPECT_EQ(s.err, "escort: write error: No space left on device\n") << option;
    Scenario p = run_game({option}, unread);
    EXPECT_EQ(p.status, 1) << option;
    EXPECT_EQ(p.err, "escort: write error: Broken pipe\n") << option;
  }
}

#ifndef ESCORT_SANITIZED
// Under the sanitizers SDL's own start-up would be judged too.
TEST(GameCommandLine, NoWindowMeansNoRecording) {
  // Also after the game has gone into the player's folder: the recording is
  // where it was named, in the directory the game was started in. Nor is the
  // data folder made for a game that never started.
  TempDir home;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--here", "--record", "new.txt"}, {"--record", "new.txt"}}) {
    RunOptions options;
    options.set_env = {{"HOME", home.path().string()}};
    options.unset_env = {"XDG_DATA_HOME"};
    Scenario s = run_game(args, options);
    EXPECT_EQ(s.status, 1) << args[0];
    EXPECT_NE(s.err.find("escort: cannot open a window"), std::string::npos) << s.err;
    EXPECT_FALSE(std::filesystem::exists(s.dir / "new.txt")) << args[0];
    EXPECT_FALSE(std::filesystem::exists(home.path() / ".local")) << args[0];
  }
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Without --here the game keeps its results in the player's data folder,
// made with an empty KIROKU.DAT once the window is open (SDL's dummy video
// here, ended by SIGTERM), whatever the current directory holds.
TEST(GameCommandLine, TheResultsLiveInThePlayersDataFolder) {
  const struct Case {
    const char* name;
    const char* xdg_data_home;  // "@" for <temp>/data, nullptr for unset
    const char* kiroku_before;  // in the folder; nullptr for none
    const char* folder;         // under <temp>, where KIROKU.DAT must be
  } cases[] = {
      {"default", nullptr, nullptr, "home/.local/share/escort"},
      {"XDG_DATA_HOME", "@", nullptr, "data/escort"},
      {"relative XDG_DATA_HOME ignored", "data", nullptr, "home/.local/share/escort"},
      {"empty XDG_DATA_HOME ignored", "", nullptr, "home/.local/share/escort"},
      {"results kept", nullptr, "37,64,7,100,40\r\n", "home/.local/share/escort"},
  };
  for (const Case& c : cases) {
    TempDir temp;
    const std::filesystem::path home = temp.path() / "home", folder = temp.path() / c.folder;
    std::filesystem::create_directory(home);
    if (c.kiroku_before) {
      std::filesystem::create_directories(folder);
      std::ofstream(folder / "KIROKU.DAT", std::ios::binary) << c.kiroku_before;
    }
    RunOptions options;
    options.files.clear();  // no KIROKU.DAT where it starts
    options.set_env = {
        {"HOME", home.string()}, {"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", "dummy"}};
    options.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
    options.terminate_after_ms = 1000;
    if (c.xdg_data_home)
      options.set_env.push_back({"XDG_DATA_HOME", std::string(c.xdg_data_home) == "@"
                                                      ? (temp.path() / "data").string()
                                                      : c.xdg_data_home});
    else
      options.unset_env.push_back("XDG_DATA_HOME");
    Scenario s = run_program(ESCORT_GAME, {}, options);
    EXPECT_EQ(s.status, -1) << c.name << s.err;  // ended by the SIGTERM
    EXPECT_EQ(s.err, "") << c.name;
    ASSERT_TRUE(std::filesystem::is_regular_file(folder / "KIROKU.DAT")) << c.name;
    EXPECT_EQ(slurp(folder / "KIROKU.DAT"), c.kiroku_before ? c.kiroku_before : "") << c.name;
    // A folder it makes is the player's alone.
    if (!c.kiroku_before) {
      EXPECT_EQ(octal_mode(std::filesystem::status(folder).permissions()), "0700") << c.name;
    }
    EXPECT_EQ(files_in(s.dir), (std::vector<std::string>{"stderr.txt", "stdout.txt"})) << c.name;
  }
}

// The folder cannot be had: one line says why, before any window, and
// nothing is left made. A folder that others may write in, or another's,
// is not the player's alone.
TEST(GameCommandLine, NoDataFolderIsOneLineAndStatusOne) {
  TempDir temp;
  std::ofstream(temp.path() / "file") << "in the way";
  std::filesystem::create_directories(temp.path() / "shared/escort");
  std::filesystem::permissions(temp.path() / "shared/escort", std::filesystem::perms::all);
  const std::string deep = temp.path().string() + "/" + std::string(4000, 'd') + "/data";
  const struct Case {
    std::vector<std::pair<std::string, std::string>> set;
    std::string says;
  } cases[] = {
      {{}, "escort: HOME is not set to a directory; --here plays in this one\n"},
      {{{"HOME", "relative/home"}},
       "escort: HOME is not set to a directory; --here plays in this one\n"},
      {{{"XDG_DATA_HOME", (temp.path() / "file").string()}}, "escort: cannot keep the results in "},
      {{{"HOME", (temp.path() / "gone").string()}},
       "escort: cannot keep the results in " + (temp.path() / "gone").string() +
           " (HOME): no such directory\n"},
      {{{"XDG_DATA_HOME", (temp.path() / "shared").string()}},
       "escort: cannot keep the results in " + (temp.path() / "shared/escort").string() +
           ": others may write in the folder (mode 0777)\n"},
      {{{"XDG_DATA_HOME", deep}},
       "escort: cannot keep the results in " + deep + "/escort: File name too long\n"},
  };
  for (const Case& c : cases) {
    RunOptions options;
    options.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "HOME", "XDG_DATA_HOME"};
    options.set_env = c.set;
    Scenario s = run_program(ESCORT_GAME, {}, options);
    EXPECT_EQ(s.status, 1) << c.says;
    EXPECT_EQ(s.err.substr(0, c.says.size()), c.says) << s.err;
    EXPECT_EQ(std::count(s.err.begin(), s.err.end(), '\n'), 1) << s.err;
  }
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "gone"));
  EXPECT_EQ(files_in(temp.path()), (std::vector<std::string>{"file", "shared"}));
  EXPECT_EQ(files_in(temp.path() / "shared/escort"), std::vector<std::string>{});
}
#endif

#endif

}  // namespace
}  // namespace escort::testing
