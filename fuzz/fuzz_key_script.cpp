// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The headless runner's key script and clock argument on arbitrary bytes: a
// script gives keys the keyboard can type, well-named snapshots and times of
// day, or an error with its line in one short line of text; written back as
// tokens it reads as the same steps.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/key_script.h"

namespace {

bool valid_time(const escort::LocalTime& t) {
  return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
         t.second <= 59 && t.hundredths == 0;
}

bool same_time(const escort::LocalTime& a, const escort::LocalTime& b) {
  return a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  escort::LocalTime t;
  if (escort::parse_clock(text.substr(0, 8), t)) {
    if (!valid_time(t)) std::abort();
  }

  escort::KeyScript script;
  try {
    script = escort::parse_key_script(text);
  } catch (const escort::KeyScriptError& e) {
    if (e.line < 1) std::abort();
    // One line, quoting little of the input, whatever its bytes.
    std::string_view what = e.what();
    if (what.size() > 300) std::abort();
    for (char c : what)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    return 0;
  }
  std::string again;
  std::size_t snapshot = 0, clock = 0;
  for (const escort::ScriptStep& step : script.steps) {
    // A '#' at the start of the line would make it a comment.
    again += '\t';
    switch (step.kind) {
      case escort::StepKind::Snapshot: {
        if (snapshot >= script.snapshots.size()) std::abort();
        const std::string& name = script.snapshots[snapshot++].name;
        // The name becomes three file names in the snapshot directory.
        if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos ||
            name == "final")
          std::abort();
        again += "<snap:";
        again += name;
        again += '>';
        break;
      }
      case escort::StepKind::Clock:
        if (clock >= script.clocks.size() || !valid_time(script.clocks[clock])) std::abort();
        again += "<clock:";
        again += escort::clock_string(script.clocks[clock++]);
        again += '>';
        break;
      case escort::StepKind::Key:
        if (step.key.code == escort::KeyCode::Char && (step.key.ch < 0x20 || step.key.ch > 0x7E))
          std::abort();
        again += escort::key_token(step.key);
        break;
    }
  }
  if (snapshot != script.snapshots.size() || clock != script.clocks.size()) std::abort();

  escort::KeyScript reread = escort::parse_key_script(again);
  if (reread.steps.size() != script.steps.size() ||
      reread.snapshots.size() != script.snapshots.size() ||
      reread.clocks.size() != script.clocks.size())
    std::abort();
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    const escort::ScriptStep &a = script.steps[i], &b = reread.steps[i];
    if (a.kind != b.kind || a.key.code != b.key.code || a.key.ch != b.key.ch) std::abort();
  }
  for (std::size_t i = 0; i < script.snapshots.size(); ++i)
    if (script.snapshots[i].name != reread.snapshots[i].name) std::abort();
  for (std::size_t i = 0; i < script.clocks.size(); ++i)
    if (!same_time(script.clocks[i], reread.clocks[i])) std::abort();
  return 0;
}
