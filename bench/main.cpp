// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The benchmark binary's main: the usual table, then the ratios that the
// targets are set in, read from this one run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Prints the usual console table while keeping the time per iteration of each successful run in
// seconds, then divides those times by one another or by fixed budgets. The library hands finished
// runs to ReportRuns and calls Finalize once after the last, so the ratios see the whole run. The
// map of seconds is the only link between the two.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      // The key leaves out the arguments, so a later run of the same function replaces the earlier
      // one: after Arg 0 and Arg 1, BM_Turn holds the time for Arg 1. Dividing by the unit's
      // multiplier gives seconds, e.g. 2.5 ms / 1000 = 0.0025.
      seconds_[run.run_name.function_name] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nRatios of this run:\n");
    // A turn's budget: 1/100 of a 60 Hz frame.
    constexpr double kTurnBudget = 1.0 / 60 / 100;
    ratio("BM_ComposeFull", "BM_CopyFrame", "full frame / frame copy", "at most 3");
    ratio("BM_ComposeAfterTurn", "BM_CopyFrame", "frame after a turn / frame copy", "at most 3");
    // The budget is 1/6000 s, about 167 us, so a turn of 50 us prints 0.300.
    budget("BM_TurnWithSalvo", kTurnBudget, "turn with a salvo / (1/100 of a 60 Hz frame)",
           "at most 1");
    budget("BM_Turn", kTurnBudget, "turn / (1/100 of a 60 Hz frame)", "at most 1");
    budget("BM_DrawTacticalPlot", kTurnBudget, "tactical plot / (1/100 of a 60 Hz frame)", "");
    ratio("BM_ReadResults", "BM_ReadResultsRaw", "results file read / raw read", "");
    budget("BM_StartupProcess", 0.1, "start-up process / 100 ms", "below 1");
    if (has("BM_StartupProcess") && has("BM_TitleSnapshot"))
      std::printf("  %-48s %8.2f ms\n", "start-up process without the final snapshot",
                  (seconds_["BM_StartupProcess"] - seconds_["BM_TitleSnapshot"]) * 1e3);
  }

 private:
  bool has(const std::string& name) const { return seconds_.count(name) != 0; }
  void ratio(const std::string& a, const std::string& b, const char* what, const char* target) {
    // Both names are checked first because operator[] would insert a zero for a benchmark that a
    // filter left out; its line is dropped instead.
    if (has(a) && has(b)) line(what, seconds_[a] / seconds_[b], target);
  }
  void budget(const std::string& a, double seconds, const char* what, const char* target) {
    if (has(a)) line(what, seconds_[a] / seconds, target);
  }
  static void line(const char* what, double value, const char* target) {
    std::printf("  %-48s %8.3f%s%s\n", what, value, *target ? "   target " : "", target);
  }

  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has already taken out the flags it knows, so whatever is left is a mistake.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
