// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Reading a results file of 10,000 records through the reading rule, next to
// reading the same bytes raw.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "records/results_file.h"

namespace escort::bench {
namespace {

constexpr int kRecords = 10000;

// Nobody else holds the file: the reader never waits.
struct NoWindow : Host {
  void present(const Screen&) override {}
  std::optional<Key> take_key(const Screen&, int) override { return std::nullopt; }
  void flush_keys() override {}
  void wait_us(std::int64_t) override {}
  void bell() override {}
  LocalTime local_time() override { return {}; }
};

// A temporary directory holding KIROKU.DAT, made the current directory while
// it lives.
class ResultsDir {
 public:
  ResultsDir() {
    char name[] = "/tmp/escort-bench-XXXXXX";
    dir_ = ::mkdtemp(name);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::ofstream out(kResultsFile, std::ios::binary);
    for (int i = 0; i < kRecords; ++i)
      out << result_line({static_cast<float>(1 + i % 9999), static_cast<float>(i % 101),
                          static_cast<float>(i % 11), static_cast<float>(i % 6 * 20),
                          static_cast<float>((i + 3) % 6 * 20)});
  }
  ~ResultsDir() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_, old_;
};

void BM_ReadResults(benchmark::State& state) {
  ResultsDir dir;
  NoWindow host;
  for (auto _ : state) {
    auto records = read_results(host);
    if (records.size() != kRecords) state.SkipWithError("wrong record count");
    benchmark::DoNotOptimize(records.data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadResults);

// The same file into memory, nothing parsed.
void BM_ReadResultsRaw(benchmark::State& state) {
  ResultsDir dir;
  std::string bytes;
  for (auto _ : state) {
    bytes.clear();
    int fd = ::open(kResultsFile, O_RDONLY | O_CLOEXEC);
    char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
      bytes.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadResultsRaw);

}  // namespace
}  // namespace escort::bench
