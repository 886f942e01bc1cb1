// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/common/replay_host.h"

#include <utility>

namespace escort {

ReplayHost::ReplayHost(Host& window, KeyboardGate& gate, KeyScript script)
    : ScriptedHost(window, std::move(script)), gate_(gate) {
  gate_.close_keyboard();
}

// The window's events first: while the gate is closed no key reaches its
// queue, so a key here was typed after an Esc.
std::optional<Key> ReplayHost::typed_first(const Screen& screen) {
  return inner().take_key(screen, 0);
}

}  // namespace escort
