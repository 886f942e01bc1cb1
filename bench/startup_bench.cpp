// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Start-up to the title screen: escort-headless as a whole process (it exits
// 3 at the first key wait, after writing its final snapshot), and the parts:
// the game's own start-up in this process, and the snapshot it writes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/headless/snapshot.h"
#include "screen/frame.h"
#include "screen/host.h"
#include "screen/screen.h"
#include "shell/program_flow.h"

namespace escort::bench {
namespace {

// A fresh directory with an empty KIROKU.DAT and an empty key script.
class StartDir {
 public:
  StartDir() {
    char name[] = "/tmp/escort-start-XXXXXX";
    dir_ = ::mkdtemp(name);
    std::ofstream(dir_ / "KIROKU.DAT");
    std::ofstream(dir_ / "keys.txt");
  }
  ~StartDir() { std::filesystem::remove_all(dir_); }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// Runs escort-headless in dir with the empty script; its exit status.
int run_headless(const std::filesystem::path& dir) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::execl(ESCORT_HEADLESS, ESCORT_HEADLESS, "--keys", "keys.txt", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_StartupProcess(benchmark::State& state) {
  StartDir dir;
  for (auto _ : state) {
    if (run_headless(dir.path()) != 3) state.SkipWithError("escort-headless did not exit 3");
  }
}
BENCHMARK(BM_StartupProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game's start-up up to the title's key wait, where this host stops it.
class TitleHost : public Host {
 public:
  void present(const Screen&) override {}
  std::optional<Key> take_key(const Screen&, int) override { throw ProgramExit{3}; }
  void flush_keys() override {}
  void wait_us(std::int64_t) override {}
  void bell() override {}
  LocalTime local_time() override { return {}; }
};

void BM_StartupToTitle(benchmark::State& state) {
  StartDir dir;
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  for (auto _ : state) {
    TitleHost host;
    Screen screen(host);
    if (run_program(screen) != 3) state.SkipWithError("no key wait at the title");
    benchmark::DoNotOptimize(screen.plane());
  }
  std::filesystem::current_path(old);
}
BENCHMARK(BM_StartupToTitle)->Unit(benchmark::kMicrosecond);

// The final snapshot at the title: text, colours and the PNG.
void BM_TitleSnapshot(benchmark::State& state) {
  StartDir dir;
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  TitleHost host;
  Screen screen(host);
  run_program(screen);
  for (auto _ : state) {
    FrameComposer composer;
    write_snapshot(screen, composer, dir.path(), "final");
  }
  std::filesystem::current_path(old);
}
BENCHMARK(BM_TitleSnapshot)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace escort::bench
