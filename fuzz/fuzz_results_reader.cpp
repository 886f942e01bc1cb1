// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The results file's reading rule on arbitrary bytes: every file gives its
// records or a numbered fatal error, and what store_result writes reads back
// as the same numbers.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "records/results_file.h"

namespace {

bool same(const escort::BattleResult& a, const escort::BattleResult& b) {
  return a.turns == b.turns && a.charges == b.charges && a.hedgehogs == b.hedgehogs &&
         a.damage1 == b.damage1 && a.damage2 == b.damage2;
}

bool finite(const escort::BattleResult& r) {
  return std::isfinite(r.turns) && std::isfinite(r.charges) && std::isfinite(r.hedgehogs) &&
         std::isfinite(r.damage1) && std::isfinite(r.damage2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<escort::BattleResult> records;
  try {
    records = escort::parse_results(bytes);
  } catch (const escort::FatalError& e) {
    // A record cut short, or an item too large for a single-precision field.
    if (e.number != 62 && e.number != 6) std::abort();
    return 0;
  }
  // Five items need at least four separators and one more byte.
  if (records.size() * 5 > size) std::abort();

  std::string written;
  for (const escort::BattleResult& r : records) {
    if (!finite(r)) std::abort();
    written += escort::result_line(r);
  }
  std::vector<escort::BattleResult> again = escort::parse_results(written);
  if (again.size() != records.size()) std::abort();
  for (std::size_t i = 0; i < records.size(); ++i)
    if (!same(records[i], again[i])) std::abort();
  return 0;
}
