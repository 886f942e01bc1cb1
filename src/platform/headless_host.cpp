/*
 * Feeds the game the keys of an already parsed script, writing the snapshots that stand between
 * them, and ends the run with a last snapshot when the steps are used up.
 */
#include "platform/headless_host.h"

#include <utility>

#include "platform/headless_snapshot.h"
#include "screen/errors.h"
#include "screen/screen.h"

namespace escort {

HeadlessHost::HeadlessHost(std::vector<ScriptStep> script, LocalTime clock,
                           std::filesystem::path snap_dir)
    : script_(std::move(script)), clock_(clock), snap_dir_(std::move(snap_dir)) {}

std::optional<Key> HeadlessHost::take_key(const Screen& screen, int) {
  while (next_ < script_.size() && script_[next_].is_snapshot)
    snapshot(screen, script_[next_++].snapshot);
  // Snapshots at the script's end are written by now, so "final" comes after them.
  if (next_ == script_.size()) {
    finish(screen);
    throw ProgramExit{3};
  }
  ++keys_taken_;
  return script_[next_++].key;
}

void HeadlessHost::snapshot(const Screen& screen, const std::string& name) {
  write_snapshot(screen, composer_, snap_dir_, name);
}

void HeadlessHost::finish(const Screen& screen) {
  if (final_written_) return;
  // Set first, so a write that throws is not repeated.
  final_written_ = true;
  snapshot(screen, "final");
}

}  // namespace escort
