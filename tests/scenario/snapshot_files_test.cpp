// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The snapshot files in a folder that others share or have tampered with:
// each file is written under a name of the run's own and renamed into place,
// so runs at once never mix or lose their files, a link planted in the
// folder is replaced and never written through, and a file that cannot be
// written is status 5 with its name and reason, leaving no temporary file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "in_temp_dir.h"
#include "scenario.h"

namespace escort::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kQuitBattle =
    "<RET><RET>1<RET><snap:battle><DOWN><DOWN><DOWN><DOWN><DOWN><RET>N<RET>";

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void spit(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Starts escort-headless in dir with these arguments; its standard output
// and error go to out-TAG.txt and err-TAG.txt there.
pid_t start(const fs::path& dir, const std::string& tag, const std::vector<std::string>& args) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  std::vector<std::string> command{ESCORT_HEADLESS};
  command.insert(command.end(), args.begin(), args.end());
  int o = open((dir / ("out-" + tag + ".txt")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int e = open((dir / ("err-" + tag + ".txt")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (chdir(dir.c_str()) != 0 || o < 0 || e < 0) _exit(126);
  dup2(o, STDOUT_FILENO);
  dup2(e, STDERR_FILENO);
  alarm(60);
  exec_program(command);
  _exit(127);
}

int finish(pid_t pid) {
  int st = 0;
  if (waitpid(pid, &st, 0) != pid || !WIFEXITED(st)) return -1;
  return WEXITSTATUS(st);
}

// The names in dir that are no snapshot file, key script, KIROKU.DAT or
// captured output: temporary files left behind.
std::vector<std::string> leftovers(const fs::path& dir) {
  std::vector<std::string> out;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    const std::string ext = e.path().extension().string();
    if (name[0] == '.' || (ext != ".txt" && ext != ".attr" && ext != ".png" && ext != ".DAT"))
      out.push_back(name);
  }
  return out;
}

// Runs with different clocks, all at once in one folder and its default
// snapshot directory: every run ends normally and stores its battle, and
// each snapshot file is whole, as one run wrote it.
TEST(SnapshotFiles, RunsAtOnceInOneFolderEachLeaveWholeSnapshotsAndTheirResult) {
  constexpr int kRuns = 24;
  TempDir dir("escort-shared");
  spit(dir.path() / "keys.txt", kQuitBattle);
  spit(dir.path() / "KIROKU.DAT", "");
  std::vector<pid_t> runs;
  for (int i = 0; i < kRuns; ++i) {
    char clock[16];
    std::snprintf(clock, sizeof clock, "00:00:%02d", i);
    runs.push_back(start(dir.path(), std::to_string(i), {"--keys", "keys.txt", "--clock", clock}));
  }
  for (int i = 0; i < kRuns; ++i) {
    EXPECT_EQ(finish(runs[i]), 0) << slurp(dir.path() / ("err-" + std::to_string(i) + ".txt"));
  }
  const std::string kiroku = slurp(dir.path() / "KIROKU.DAT");
  EXPECT_EQ(std::count(kiroku.begin(), kiroku.end(), '\n'), kRuns);
  for (const char* name : {"battle", "final"}) {
    SCOPED_TRACE(name);
    const std::string text = slurp(dir.path() / (std::string(name) + ".txt"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
    const std::string attr = slurp(dir.path() / (std::string(name) + ".attr"));
    EXPECT_EQ(attr.size(), 25u * 81u);
    const std::string png = slurp(dir.path() / (std::string(name) + ".png"));
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
  }
  EXPECT_EQ(leftovers(dir.path()), std::vector<std::string>{});
}

// Links standing at a snapshot's names, and at the temporary names the
// runner once used: each snapshot file is replaced by a file of its own, and
// what a link pointed at is untouched.
TEST(SnapshotFiles, ALinkInTheFolderIsReplacedNeverWrittenThrough) {
  TempDir dir("escort-links");
  spit(dir.path() / "keys.txt", kQuitBattle);
  spit(dir.path() / "KIROKU.DAT", "");
  fs::create_directory(dir.path() / "shots");
  spit(dir.path() / "victim", "mine\n");
  for (const char* name : {"final.txt", "final.attr.tmp", "final.png.tmp", "battle.txt.tmp",
                           "battle.png", "battle.attr"})
    fs::create_symlink(dir.path() / "victim", dir.path() / "shots" / name);
  EXPECT_EQ(finish(start(dir.path(), "run", {"--keys", "keys.txt", "--snap-dir", "shots"})), 0)
      << slurp(dir.path() / "err-run.txt");
  EXPECT_EQ(slurp(dir.path() / "victim"), "mine\n");
  for (const char* name : {"final.txt", "battle.png", "battle.attr"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path() / "shots" / name)));
  }
}

// A snapshot file that cannot be put in place (a folder stands at its
// name): status 5, its name and why on standard error, no temporary file.
TEST(SnapshotFiles, ASnapshotThatCannotBeWrittenIsStatus5AndLeavesNoTemporaryFile) {
  struct Case {
    const char* blocked;
    const char* message;
  } cases[] = {
      {"battle.attr", "escort-headless: cannot write the snapshot file shots/battle.attr: "},
      {"final.png", "escort-headless: cannot write the snapshot file shots/final.png: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocked);
    TempDir dir("escort-blocked");
    spit(dir.path() / "keys.txt", kQuitBattle);
    spit(dir.path() / "KIROKU.DAT", "");
    fs::create_directories(dir.path() / "shots" / c.blocked / "inside");
    EXPECT_EQ(finish(start(dir.path(), "run", {"--keys", "keys.txt", "--snap-dir", "shots"})), 5);
    const std::string err = slurp(dir.path() / "err-run.txt");
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(slurp(dir.path() / "out-run.txt").substr(0, 7), "exit=5 ");
    std::vector<std::string> left;
    for (const fs::directory_entry& e : fs::directory_iterator(dir.path() / "shots"))
      if (e.path().filename().string()[0] == '.') left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace escort::testing
