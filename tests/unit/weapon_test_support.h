// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// A battle context for the weapon tests: a real Screen on a FakeHost that
// also remembers what the message box showed at every wait, so a message
// that is wiped again before the routine returns can still be checked.
#pragma once

#include <string>
#include <vector>

#include "fake_host.h"
#include "game/game_state.h"
#include "screen/text_codec.h"
#include "shell/battle_setup.h"

namespace escort::testing {

// Text of row r, columns c .. c + width - 1, as UTF-8.
inline std::string text_at(const Screen& scr, int row, int col, int width) {
  std::string bytes;
  for (int c = col; c < col + width && c <= kTextCols; ++c)
    bytes += static_cast<char>(scr.cell(row, c).byte);
  return utf8_of(bytes);
}

// A whole text row as UTF-8, trailing blanks removed.
inline std::string row_text(const Screen& scr, int row) {
  std::string t = text_at(scr, row, 1, kTextCols);
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

// The message box (rows 1 to 4) as the player saw it at one wait.
struct Frame {
  std::string rows[4];
  int attr[4] = {};  // text colour code of each row's first cell
  bool operator==(const Frame& o) const {
    for (int i = 0; i < 4; ++i)
      if (rows[i] != o.rows[i] || attr[i] != o.attr[i]) return false;
    return true;
  }
};

class RecordingHost : public FakeHost {
 public:
  void watch(const Screen& scr) { scr_ = &scr; }

  void present(const Screen& scr) override {
    FakeHost::present(scr);
    record();
  }
  std::optional<Key> take_key(const Screen& scr, int wait_ms) override {
    record();
    return FakeHost::take_key(scr, wait_ms);
  }
  void wait_us(std::int64_t us) override {
    FakeHost::wait_us(us);
    record();
  }

  // Every distinct message-box picture, in order.
  std::vector<Frame> frames;

  // Whether some frame showed this text (UTF-8) starting at row r, column 1.
  bool showed(int row, const std::string& text) const { return first_showing(row, text) >= 0; }
  int first_showing(int row, const std::string& text) const {
    for (std::size_t i = 0; i < frames.size(); ++i)
      if (frames[i].rows[row - 1].rfind(text, 0) == 0) return static_cast<int>(i);
    return -1;
  }

 private:
  void record() {
    if (!scr_) return;
    Frame f;
    for (int r = 1; r <= 4; ++r) {
      f.rows[r - 1] = row_text(*scr_, r);
      f.attr[r - 1] = scr_->cell(r, 1).attr;
    }
    if (frames.empty() || !(frames.back() == f)) frames.push_back(f);
  }
  const Screen* scr_ = nullptr;
};

// A game in mid-battle: the default settings, both U-boats intact, the
// destroyer at its start point, the plot's window in force.
struct Battle {
  RecordingHost host;
  Screen scr{host};
  Game g{scr};
  GameState& s = g.s;

  Battle() {
    host.watch(scr);
    scr.init_screen();
    apply_defaults_and_resets(s);
    s.charges_left = 100;
    s.hedgehogs_left = 10;
    s.destroyer_speed = 15;
    for (int k = 1; k <= 2; ++k) s.uboat_hp(k) = 5;
    for (int t = 1; t <= 10; ++t) {
      s.ship_x(3, t) = 600;
      s.ship_y(3, t) = 470;
    }
    scr.set_window(0, 0, 1134, 900);
    scr.set_view(2, 70, 380, 370, 1, 2);
  }

  void place_uboat(int k, float x, float y, float depth) {
    s.ship_x(k, 1) = x;
    s.ship_y(k, 1) = y;
    s.uboat_depth(k) = depth;
  }
  std::int64_t pauses() const { return scr.stats().pause_counts; }
  std::int64_t beeps() const { return scr.stats().beeps; }
};

}  // namespace escort::testing
