// The headless runner's key script and clock argument on arbitrary bytes: a
// script gives keys the keyboard can type and well-named snapshots, or an
// error with its line; written back as tokens it reads as the same steps.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless_script.h"

namespace {

std::string token_of(const escort::ScriptStep& step) {
  if (step.is_snapshot) return "<snap:" + step.snapshot + ">";
  switch (step.key.code) {
    case escort::KeyCode::Return:
      return "<RET>";
    case escort::KeyCode::Backspace:
      return "<BS>";
    case escort::KeyCode::Up:
      return "<UP>";
    case escort::KeyCode::Down:
      return "<DOWN>";
    case escort::KeyCode::Left:
      return "<LEFT>";
    case escort::KeyCode::Right:
      return "<RIGHT>";
    case escort::KeyCode::Char:
      break;
  }
  if (step.key.ch == '<') return "<LT>";
  if (step.key.ch == ' ') return "<SP>";
  return std::string(1, step.key.ch);
}

bool same(const escort::ScriptStep& a, const escort::ScriptStep& b) {
  if (a.is_snapshot != b.is_snapshot) return false;
  if (a.is_snapshot) return a.snapshot == b.snapshot;
  return a.key.code == b.key.code && a.key.ch == b.key.ch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  escort::LocalTime t;
  if (escort::parse_clock(text.substr(0, 8), t)) {
    if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
      std::abort();
  }

  std::vector<escort::ScriptStep> steps;
  try {
    steps = escort::parse_key_script(text);
  } catch (const escort::KeyScriptError& e) {
    if (e.line < 1) std::abort();
    return 0;
  }
  std::string again;
  for (const escort::ScriptStep& step : steps) {
    if (step.is_snapshot) {
      // The name becomes three file names in the snapshot directory.
      if (step.snapshot.empty() || step.snapshot.front() == '.' ||
          step.snapshot.find('/') != std::string::npos)
        std::abort();
    } else if (step.key.code == escort::KeyCode::Char) {
      if (step.key.ch < 0x20 || step.key.ch > 0x7E) std::abort();
    }
    // A '#' at the start of the line would make it a comment.
    again += '\t';
    again += token_of(step);
  }
  std::vector<escort::ScriptStep> reread = escort::parse_key_script(again);
  if (reread.size() != steps.size()) std::abort();
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (!same(steps[i], reread[i])) std::abort();
  return 0;
}
