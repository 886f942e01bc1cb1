// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "shell/carried_game.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace escort {

namespace {

static_assert(sizeof(float) == sizeof(std::uint32_t));

// The first bytes, naming the layout below: a state of another layout is
// not read.
constexpr std::string_view kMagic = "escort carried game 1\n";

// Numbers as their bits, little-endian, so that a state read back is the
// one saved to the last bit. The state is measured first (a writer without
// bytes), then written into bytes made once: nothing in between allocates
// or throws. Each value is a call, and each table a function of its own: the
// page's code instruments every call that may throw for its waits, and
// code of its own at every field would add a sixth to it.
class Writer {
 public:
  explicit Writer(char* out) : out_(out) {}
  std::size_t size() const { return size_; }
  [[gnu::noinline]] void u32(std::uint32_t v) noexcept {
    if (out_)
      for (int i = 0; i < 4; ++i) *out_++ = static_cast<char>((v >> (8 * i)) & 0xFF);
    size_ += 4;
  }
  [[gnu::noinline]] void num(const float& v) noexcept {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
  }
  void num(const std::int32_t& v) noexcept { u32(static_cast<std::uint32_t>(v)); }
  void num(const std::int16_t& v) noexcept { u32(static_cast<std::uint16_t>(v)); }
  [[gnu::noinline]] void num(const Bytes& v) noexcept {
    u32(static_cast<std::uint32_t>(v.size()));
    if (out_) {
      std::memcpy(out_, v.data(), v.size());
      out_ += v.size();
    }
    size_ += v.size();
  }
  template <class T, std::size_t Hi>
  [[gnu::noinline]] void table(const Table<T, Hi>& t) noexcept {
    for (const T& v : t.cells()) num(v);
  }
  template <class T, std::size_t Hi1, std::size_t Hi2>
  [[gnu::noinline]] void table(const Table2<T, Hi1, Hi2>& t) noexcept {
    for (const auto& row : t.rows())
      for (const T& v : row) num(v);
  }
  // Only the size: the viewer fills its tables from the results file each
  // time it opens, before it reads them.
  void history(const DynTable<float>& t) noexcept {
    u32(t.created() ? static_cast<std::uint32_t>(t.upper_bound() + 1) : 0);
  }

 private:
  char* out_;
  std::size_t size_ = 0;
};

class Reader {
 public:
  // sizing: whether the history tables are made, or only their size checked.
  Reader(std::string_view in, bool sizing) : in_(in), sizing_(sizing) {}
  bool ok() const { return ok_ && in_.empty(); }
  [[gnu::noinline]] std::uint32_t u32() {
    if (in_.size() < 4) {
      ok_ = false;
      in_ = {};
      return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<unsigned char>(in_[i])} << (8 * i);
    in_.remove_prefix(4);
    return v;
  }
  [[gnu::noinline]] void num(float& v) {
    const std::uint32_t bits = u32();
    std::memcpy(&v, &bits, sizeof v);
  }
  void num(std::int32_t& v) { v = static_cast<std::int32_t>(u32()); }
  void num(std::int16_t& v) {
    const std::uint32_t u = u32();
    if (u > 0xFFFF) ok_ = false;
    v = static_cast<std::int16_t>(static_cast<std::uint16_t>(u));
  }
  [[gnu::noinline]] void num(Bytes& v) {
    const std::uint32_t n = u32();
    if (n > in_.size()) {
      ok_ = false;
      in_ = {};
      return;
    }
    v.assign(in_.substr(0, n));
    in_.remove_prefix(n);
  }
  template <class T, std::size_t Hi>
  [[gnu::noinline]] void table(Table<T, Hi>& t) {
    for (T& v : t.cells()) num(v);
  }
  template <class T, std::size_t Hi1, std::size_t Hi2>
  [[gnu::noinline]] void table(Table2<T, Hi1, Hi2>& t) {
    for (auto& row : t.rows())
      for (T& v : row) num(v);
  }
  // The tables hold the results at start-up and 100 more; a size beyond
  // any file's is not a state the game left.
  void history(DynTable<float>& t) {
    const std::uint32_t n = u32();
    if (n > kMostHistory) {
      ok_ = false;
      return;
    }
    if (n > 0 && sizing_) t.create(n - 1);
  }

 private:
  static constexpr std::uint32_t kMostHistory = 1u << 20;
  std::string_view in_;
  bool sizing_;
  bool ok_ = true;
};

// Every field of the state, once, in the order of game_state.h: a field
// added there belongs here too.
template <class V, class S>
void each_field(V& v, S& s) {
  v.num(s.game_played);
  v.num(s.record_count);
  v.history(s.hist_turns);
  v.history(s.hist_charges);
  v.history(s.hist_hedgehogs);
  v.history(s.hist_damage1);
  v.history(s.hist_damage2);
  v.num(s.count);
  v.num(s.count2);
  v.num(s.count3);
  v.num(s.scratch_a);
  v.num(s.scratch_b);
  v.num(s.scratch_c);
  v.num(s.scratch_d);
  v.num(s.scratch_e);
  v.num(s.key);
  v.num(s.choice);
  v.num(s.dummy);
  v.num(s.answer);

  v.num(s.uboat_color);
  v.num(s.kill_radius);
  v.num(s.damage_radius);
  v.num(s.torpedo_hit_radius);
  v.num(s.wait_factor);
  v.num(s.beginner_label);
  v.num(s.position_label);

  v.table(s.ship_x);
  v.table(s.ship_y);
  v.table(s.outline_x);
  v.table(s.outline_y);

  v.num(s.destroyer_heading);
  v.num(s.destroyer_speed);
  v.num(s.charges_left);
  v.num(s.hedgehogs_left);
  v.num(s.destroyer_sunk);

  v.table(s.uboat_hp);
  v.table(s.uboat_depth);
  v.table(s.uboat_heading);
  v.table(s.uboat_speed);
  v.table(s.uboat_range);
  v.table(s.uboat_bearing);
  v.table(s.sunk_shown);
  v.table(s.depth_rate);
  v.num(s.boat);
  v.num(s.target_boat);

  v.num(s.turn);
  v.num(s.sonar_blind);
  v.num(s.attack_busy);
  v.num(s.defense_active);
  v.num(s.charges_pending);
  v.num(s.charge_timer);
  v.num(s.charge_fuse);
  v.num(s.hedgehog_pending);
  v.num(s.hedgehog_timer);
  v.num(s.hedgehog_right);
  v.num(s.hedgehog_left);
  v.num(s.hedgehog_side);
  v.num(s.charges_out_shown);
  v.num(s.hedgehogs_out_shown);
  v.num(s.charge_depth);
  v.num(s.charge_stern);
  v.num(s.charge_starboard);
  v.num(s.charge_port);

  v.table(s.torpedo_step);
  v.table(s.torpedo_fired);
  v.table(s.torpedo_end_step);
  v.table(s.torpedo_heading);
  v.table(s.torpedo_recede);
  v.table(s.torpedo_out);
  v.table(s.salvo_size);
  v.table(s.torpedo_x);
  v.table(s.torpedo_y);
  v.table(s.torpedo_range);
  v.num(s.slot);
  v.table(s.hull_x);
  v.table(s.hull_y);
  v.num(s.decoy_x);
  v.num(s.decoy_y);
  v.num(s.decoy_drawn_x);
  v.num(s.decoy_drawn_y);

  v.table(s.menu);
  v.table(s.chosen);
  v.table(s.order_col);
  v.num(s.cursor_row);
  v.num(s.cursor_col);
  v.num(s.orders_confirmed);
  v.num(s.menu_key);
  v.num(s.plot_x1);
  v.num(s.plot_y1);
  v.num(s.plot_x2);
  v.num(s.plot_y2);
  v.num(s.plot_page_x);
  v.num(s.plot_page_y);

  v.num(s.charges_ordered);
  v.num(s.hedgehogs_ordered);
  v.num(s.weapon_row);
  v.num(s.weapon_col);
  v.table(s.weapon_order_col);
  v.num(s.weapon_confirmed);
  v.num(s.weapon_key);

  v.table(s.charge_x);
  v.table(s.charge_y);
  v.table(s.charge_dist);

  v.table(s.hedgehog_x);
  v.table(s.hedgehog_y);
  v.table(s.hedgehog_dist);
  v.num(s.hedgehog_splash);
  v.num(s.hedgehog_hit);

  v.num(s.settings_mode);
  v.num(s.settings_key);
  v.num(s.settings_answer);

  v.num(s.history_page);
  v.num(s.history_last_page);
  v.num(s.history_index);
  v.num(s.history_choice);

  v.num(s.destroyer_pattern);
}

[[gnu::noinline]] void write_carried(Writer& w, const Game& g) noexcept {
  each_field(w, g.s);
  const Screen::Carried c = g.scr.carried();
  w.u32(static_cast<std::uint32_t>(c.cursor_row));
  w.u32(static_cast<std::uint32_t>(c.cursor_col));
  w.u32(static_cast<std::uint32_t>(c.text_color));
  w.u32(c.random_state);
}

// The state and the screen's part, read; nothing when the bytes are not
// a whole state of this layout.
bool read_carried(std::string_view bytes, GameState& s, Screen::Carried& c, bool sizing) {
  if (!bytes.starts_with(kMagic)) return false;
  Reader r(bytes.substr(kMagic.size()), sizing);
  each_field(r, s);
  c.cursor_row = static_cast<int>(r.u32());
  c.cursor_col = static_cast<int>(r.u32());
  c.text_color = static_cast<int>(r.u32());
  c.random_state = r.u32();
  return r.ok() && Screen::can_carry(c);
}

}  // namespace

std::string save_carried_game(const Game& g) {
  Writer size(nullptr);
  write_carried(size, g);
  std::string out(kMagic.size() + size.size(), '\0');
  out.replace(0, kMagic.size(), kMagic);
  Writer w(out.data() + kMagic.size());
  write_carried(w, g);
  return out;
}

bool restore_carried_game(Game& g, std::string_view bytes) {
  // Read aside first: a state that is not whole changes nothing.
  auto s = std::make_unique<GameState>();
  Screen::Carried c;
  if (!read_carried(bytes, *s, c, true)) return false;
  g.s = std::move(*s);
  g.scr.carry_on(c);
  return true;
}

bool is_carried_game(std::string_view bytes) {
  auto s = std::make_unique<GameState>();
  Screen::Carried c;
  return read_carried(bytes, *s, c, false);
}

}  // namespace escort
