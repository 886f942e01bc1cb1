// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// KIROKU.DAT locked by another program while the runner stores a result: it
// waits for the file without end only up to its bound, says on standard error
// that it waits, and stores its line once the file is let go.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "in_temp_dir.h"
#include "scenario.h"

namespace escort::testing {
namespace {

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LockedResults, TheRunnerSaysItWaitsAndStoresOnceTheFileIsLetGo) {
  TempDir dir("escort-locked");
  { std::ofstream(dir.path() / "KIROKU.DAT", std::ios::binary) << "1,2,3,4,5\r\n"; }
  {
    std::ofstream(dir.path() / "keys.txt")
        << "<RET><RET>1<RET><DOWN><DOWN><DOWN><DOWN><DOWN><RET>N<RET>";
  }
  const int held = open((dir.path() / "KIROKU.DAT").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const std::string err = (dir.path() / "stderr.txt").string();
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = open("/dev/null", O_WRONLY);
    if (chdir(dir.path().c_str()) != 0 || e < 0 || null < 0) _exit(126);
    dup2(null, STDOUT_FILENO);
    dup2(e, STDERR_FILENO);
    alarm(30);
    exec_program({ESCORT_HEADLESS, "--keys", "keys.txt", "--snap-dir", "snaps"});
    _exit(127);
  }
  // The start-up count waits first; then, once let go, the store. On a loaded
  // machine the runner may take a while to get that far: look until it says so.
  const std::string waiting =
      "escort-headless: KIROKU.DAT is in use by another program; waiting for it\n";
  while (slurp(dir.path() / "stderr.txt") != waiting &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(8))
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  int st = 0;
  EXPECT_EQ(waitpid(pid, &st, WNOHANG), 0) << "it did not wait for the file";
  EXPECT_EQ(slurp(dir.path() / "stderr.txt"), waiting);
  close(held);
  const auto let_go = std::chrono::steady_clock::now();
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
  EXPECT_EQ(slurp(dir.path() / "KIROKU.DAT"), "1,2,3,4,5\r\n1,100,10,0,0\r\n");
  EXPECT_LT(std::chrono::steady_clock::now() - let_go, std::chrono::seconds(5));
}

}  // namespace
}  // namespace escort::testing
