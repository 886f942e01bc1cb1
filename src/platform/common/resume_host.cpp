// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/common/resume_host.h"

#include <utility>

namespace escort {

// Keys typed meanwhile wait their turn in the page's queue, as they do
// during a pause.
ResumeHost::ResumeHost(Host& page, KeyScript script, std::function<void(std::int64_t)> handed_over)
    : ScriptedHost(page, std::move(script)) {
  if (script_used_up())
    skip_replay();
  else
    handed_over_ = std::move(handed_over);
}

void ResumeHost::wait_us(std::int64_t microseconds) {
  if (!replaying()) inner().wait_us(microseconds);
}

void ResumeHost::begin_pause(const Screen& screen) {
  if (!replaying()) inner().begin_pause(screen);
}

void ResumeHost::bell() {
  if (!replaying()) inner().bell();
}

}  // namespace escort
