// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// A host that passes every call on to another: the base of the hosts that
// sit between the game and a window or page and change a call or two.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "screen/host.h"

namespace escort {

class ForwardingHost : public Host {
 public:
  explicit ForwardingHost(Host& inner) : inner_(inner) {}

  void present(const Screen& screen) override { inner_.present(screen); }
  std::optional<Key> take_key(const Screen& screen, int wait_ms) override {
    return inner_.take_key(screen, wait_ms);
  }
  void flush_keys() override { inner_.flush_keys(); }
  void wait_us(std::int64_t microseconds) override { inner_.wait_us(microseconds); }
  void begin_pause(const Screen& screen) override { inner_.begin_pause(screen); }
  void bell() override { inner_.bell(); }
  LocalTime local_time() override { return inner_.local_time(); }
  void wait_outside_us(std::int64_t microseconds) override { inner_.wait_outside_us(microseconds); }
  void file_in_use(std::string_view name, bool in_use) override {
    inner_.file_in_use(name, in_use);
  }
  void result_not_stored(int number) override { inner_.result_not_stored(number); }

 protected:
  Host& inner() { return inner_; }

 private:
  Host& inner_;
};

}  // namespace escort
