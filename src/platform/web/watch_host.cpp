// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/web/watch_host.h"

#include <emscripten.h>

#include <utility>

// Resolves when the watch controls let the next key go (watch.js); keys:
// how many went before it.
EM_ASYNC_JS(void, page_watch_key, (double keys), { await Module.escortPage.watchKey(keys); });

// A pause of the game as long as the watch controls make it.
EM_ASYNC_JS(void, page_watch_sleep, (double ms), { await Module.escortPage.watchSleep(ms); });

// The recording has no more keys: the page says so; this never resolves.
EM_ASYNC_JS(void, page_watch_ended, (double keys), { await Module.escortPage.watchEnded(keys); });

namespace escort {

WatchHost::WatchHost(WebHost& page, KeyScript script)
    : page_(page), player_(std::move(script), LocalTime{}) {}

std::optional<Key> WatchHost::take_key(const Screen& screen, int /*wait_ms*/) {
  page_.show(screen);
  while (std::optional<ScriptPlayer::Step> step = player_.take()) {
    if (step->kind != StepKind::Key) continue;
    page_watch_key(static_cast<double>(keys_));
    ++keys_;
    return step->key;
  }
  for (;;) page_watch_ended(static_cast<double>(keys_));
}

void WatchHost::wait_us(std::int64_t microseconds) {
  if (microseconds <= 0 || !page_.pauses()) return;
  page_.show_now();
  page_watch_sleep(static_cast<double>(microseconds) / 1000);
}

}  // namespace escort
