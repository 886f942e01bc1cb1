// escort's command line, run with no display at all: what it says and does
// before it would open a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/common/version.h"
#include "scenario.h"

namespace escort::testing {
namespace {

using namespace std::string_literals;

#ifdef ESCORT_GAME

constexpr char kUsage[] =
    "usage: escort [--fullscreen] [--record FILE] [--replay FILE] [--lang ja|en] [--help] "
    "[--version]\n";

Scenario run_game(const std::vector<std::string>& args, RunOptions options = {}) {
  options.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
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
  for (const char* option :
       {"--fullscreen", "--record FILE", "--replay FILE", "--lang ja|en", "--help", "--version"})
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

#ifndef ESCORT_SANITIZED
// Under the sanitizers SDL's own start-up would be judged too.
TEST(GameCommandLine, NoWindowMeansNoRecording) {
  Scenario s = run_game({"--record", "new.txt"});
  EXPECT_EQ(s.status, 1);
  EXPECT_NE(s.err.find("escort: cannot open a window"), std::string::npos) << s.err;
  EXPECT_FALSE(std::filesystem::exists(s.dir / "new.txt"));
}
#endif

#endif

}  // namespace
}  // namespace escort::testing
