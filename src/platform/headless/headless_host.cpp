// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/headless/headless_host.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "platform/headless/snapshot.h"
#include "screen/errors.h"
#include "screen/screen.h"

namespace escort {

HeadlessHost::HeadlessHost(KeyScript script, LocalTime clock, std::filesystem::path snap_dir,
                           bool snap_pauses)
    : player_(std::move(script), clock),
      snap_dir_(std::move(snap_dir)),
      snap_pauses_(snap_pauses) {}

// The wait time is ignored, since a script either has a key at once or has ended for good.
std::optional<Key> HeadlessHost::take_key(const Screen& screen, int) {
  while (std::optional<ScriptPlayer::Step> step = player_.take()) {
    if (step->kind == StepKind::Snapshot) snapshot(screen, *step->snapshot);
    // Snapshot steps and others that are not keys go round again, so keys_taken_ counts keys
    // alone.
    if (step->kind != StepKind::Key) continue;
    ++keys_taken_;
    return step->key;
  }
  finish(screen);
  throw ProgramExit{3};
}

void HeadlessHost::wait_outside_us(std::int64_t microseconds) {
  std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

void HeadlessHost::file_in_use(std::string_view name, bool in_use) {
  // The end of a wait, in_use false, prints nothing. The length is passed along because a
  // string_view need not end in a NUL.
  if (in_use)
    std::fprintf(stderr, "escort-headless: %.*s is in use by another program; waiting for it\n",
                 static_cast<int>(name.size()), name.data());
}

void HeadlessHost::result_not_stored(int number) {
  std::fprintf(stderr, "escort-headless: the battle's result was not stored (error %d)\n", number);
}

void HeadlessHost::begin_pause(const Screen& screen) {
  // Counted up before use, so the first pause writes pause-1; without snap_pauses_ the count stays
  // at 0.
  if (snap_pauses_) snapshot(screen, "pause-" + std::to_string(++pauses_));
}

void HeadlessHost::snapshot(const Screen& screen, const std::string& name) {
  write_snapshot(screen, composer_, snap_dir_, name);
}

void HeadlessHost::finish(const Screen& screen) {
  if (final_written_) return;
  // Set before the write: if the snapshot throws, a later finish() does not try it again.
  final_written_ = true;
  snapshot(screen, "final");
}

}  // namespace escort
