// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The screen, input and timing model: an 80 x 25 text grid of Shift-JIS bytes
// over a 640 x 400 plane of drawing colours, with the game's formatted output,
// world-window drawing, key polling, line input, pauses, bell, clock and
// random numbers. No window system in here: a Host does the real work.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "screen/errors.h"
#include "screen/host.h"
#include "screen/translation.h"

namespace escort {

// Text as the game holds it: Shift-JIS bytes, one column per byte.
using Bytes = std::string;

inline constexpr int kTextRows = 25;
inline constexpr int kTextCols = 80;
inline constexpr int kPlaneWidth = 640;
inline constexpr int kPlaneHeight = 400;

// One item of print_using: a number or a text.
class Item {
 public:
  Item(double v) : v_(v) {}
  Item(float v) : v_(static_cast<double>(v)) {}
  Item(int v) : v_(static_cast<double>(v)) {}
  Item(const Bytes& t) : v_(t) {}
  Item(const char* t) : v_(Bytes(t)) {}
  bool is_text() const { return std::holds_alternative<Bytes>(v_); }
  double number() const { return std::get<double>(v_); }
  const Bytes& text() const { return std::get<Bytes>(v_); }

 private:
  std::variant<double, Bytes> v_;
};

enum class Ending { NewLine, NextZone };
enum class NumberKind { Single, Int32 };

// What a cell holds: a single-byte character, the lead or trail byte of a
// double-byte character, or half of one whose other half was overwritten.
enum class CellKind : std::uint8_t { Single, Lead, Trail, Orphan };

struct Cell {
  std::uint8_t byte = ' ';
  std::uint8_t attr = 7;  // text colour code 0..31
  CellKind kind = CellKind::Single;
};

// What a key wait asks the player, for a host that shows it apart (the page
// on a phone, whose picture is too small to read): the text block the
// question stands in, rows and columns 1-based and inclusive (top 0: none
// named), and whether Return alone answers it (what is typed is dropped).
struct Question {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool return_only = false;
};

// Counters the headless runner reports.
struct ScreenStats {
  std::int64_t beeps = 0;
  std::int64_t pause_counts = 0;  // sum of k over every pause(k)
};

class Screen {
 public:
  explicit Screen(Host& host);

  // --- Set-up -----------------------------------------------------------
  void init_screen();
  // The texts shown in place of the game's own from now on (none: Japanese).
  void set_translation(Translation translation) { translation_ = std::move(translation); }

  // --- Text layer -------------------------------------------------------
  void locate(double row, double col);
  void set_text_color(double code);
  void print_line(std::string_view text);
  void print_number(double value, Ending ending);
  void print_using(std::string_view format, std::initializer_list<Item> items);
  void clear_text();
  void clear_screen();

  // --- Pixel plane ------------------------------------------------------
  void set_view(double x1, double y1, double x2, double y2, int fill, int border);
  void set_window(float wx1, float wy1, float wx2, float wy2);
  void draw_line(float x1, float y1, float x2, float y2, int colour = -1);
  void draw_box(float x1, float y1, float x2, float y2, int colour = -1);
  void fill_box(float x1, float y1, float x2, float y2, int colour = -1);
  void draw_circle(float cx, float cy, float radius, int colour = -1);
  void paint(float x, float y, int fill, int border);
  void paint_tile(float x, float y, std::string_view tile, int border);

  // --- Keyboard ---------------------------------------------------------
  // The next waiting key: one byte, "\r" for Return, or the two bytes
  // 0 and 72/80/75/77 for the cursor keys; empty when none is waiting.
  Bytes inkey();
  Bytes input_text(std::string_view prompt);
  double input_number(std::string_view prompt, NumberKind kind, bool question_mark = true);

  // While an Asking lives, the key waits ask its question; the one before
  // comes back when it ends, however it ends. A line typed where no block is
  // named asks its own row.
  class Asking {
   public:
    Asking(Screen& screen, const Question& question) : screen_(screen), before_(screen.question_) {
      screen.question_ = question;
    }
    ~Asking() { screen_.question_ = before_; }
    Asking(const Asking&) = delete;
    Asking& operator=(const Asking&) = delete;

   private:
    Screen& screen_;
    Question before_;
  };
  const Question& question() const { return question_; }

  // --- Time, bell, chance -----------------------------------------------
  void beep();
  void pause(int k, std::int32_t wait_factor);
  float rnd();
  void randomize(double seed);
  std::string clock_text();

  // --- Ending -----------------------------------------------------------
  [[noreturn]] void end_program();
  [[noreturn]] void fatal_error(int number);
  // Shows the report of a fatal error, empties the key queue after a short
  // moment and waits for one key. The caller then ends with status 1.
  void report_fatal(int number);

  // --- Looking at the screen (hosts, snapshots, tests) --------------------
  const Cell& cell(int row, int col) const { return text_[(row - 1) * kTextCols + (col - 1)]; }
  std::uint8_t pixel(int x, int y) const { return plane_[y * kPlaneWidth + x]; }
  const std::uint8_t* plane() const { return plane_.data(); }
  int cursor_row() const { return cursor_row_; }
  // 81 right after a character went into column 80: the move to the next row
  // waits for the next character, so a line that fills the row exactly and
  // then ends leaves no blank row behind.
  int cursor_col() const { return cursor_col_; }
  int text_color() const { return text_color_; }
  // While line input waits for a key: where the next typed character goes
  // (row 1-25, column 1-80), for the hosts to show a caret there. Row 0
  // otherwise.
  int caret_row() const { return caret_row_; }
  int caret_col() const { return caret_col_; }
  bool view_set() const { return view_set_; }
  int last_x() const { return last_x_; }
  int last_y() const { return last_y_; }
  std::uint32_t random_state() const { return random_state_; }
  // What one game hands the next (play again) of the screen: the briefing
  // draws the rest anew, but the cursor stays where the question left it,
  // and the random numbers go on from where the battle left them.
  struct Carried {
    int cursor_row = 1, cursor_col = 1, text_color = 7;
    std::uint32_t random_state = 0;
  };
  Carried carried() const { return {cursor_row_, cursor_col_, text_color_, random_state_}; }
  // Whether a screen can hold c; carry_on takes only such.
  static bool can_carry(const Carried& c);
  void carry_on(const Carried& c);
  void set_random_state(std::uint32_t s) { random_state_ = s & 0xFFFFFFu; }
  const ScreenStats& stats() const { return stats_; }
  // Grows whenever anything visible changes; a host presents only then.
  std::uint64_t revision() const { return revision_; }
  // Bit r-1 set: text row r changed since the last clear_dirty.
  std::uint32_t dirty_text_rows() const { return dirty_text_rows_; }
  // Pixel rows [dirty_y0, dirty_y1) changed since the last clear_dirty.
  int dirty_plane_y0() const { return dirty_y0_; }
  int dirty_plane_y1() const { return dirty_y1_; }
  void clear_dirty() const;
  Host& host() { return host_; }

 private:
  // A pixel position before clipping; far-off points are clamped, never
  // wrapped, so they stay outside the plane.
  struct Point {
    std::int64_t x, y;
  };
  // How a flood fill colours the pixel (x, y).
  struct FillSource {
    int colour = 0;                                          // solid fill
    const std::array<std::uint8_t, 64 * 8>* tile = nullptr;  // or a tile
    int tile_rows = 0;
  };
  // A filled span xl..xr of row y, whose row y + dy is still to be scanned.
  struct FillSegment {
    std::int16_t y, xl, xr, dy;
  };
  // What line input put over the cells of a row (its typed line, or a
  // refusal written over it), and what those cells held before, so that
  // the question asked again in its place starts on a clean line.
  struct Echo {
    int ask_row = 0, ask_col = 0;  // where its question began; 0: none
    int first = 0, last = -1;      // the cells it covers, 0-based columns
    std::array<Cell, kTextCols> under{}, shown{};
  };

  // Text layer.
  // What the screen shows for a text the game prints.
  std::string_view shown(std::string_view text) const { return translation_.lookup(text); }
  void put_single(int row, int col, std::uint8_t byte);
  void put_double(int row, int col, std::uint8_t lead, std::uint8_t trail);
  void orphan_at(int index, CellKind expected);
  void store_cell(int index, Cell c);
  void write_text(std::string_view text);
  void new_line();
  void scroll_up();
  void blank_text();
  void mark_row(int row);
  Bytes read_line(std::string_view prompt, bool question_mark);
  void ask(std::string_view prompt, bool question_mark,
           const std::function<bool(const Bytes&)>& accept);
  void cover(Echo& echo, int col);
  void uncover(Echo& echo, int from_col);
  void forget_echoes();
  void show_caret(int row, int col);
  void write_number_field(Bytes& out, int width, double value) const;

  // Pixel plane.
  int draw_colour(int colour) const;
  Point map_point(float wx, float wy) const;
  std::int64_t map_radius(float radius) const;
  void mark_plane(int y0, int y1);
  void plot(std::int64_t x, std::int64_t y, std::uint8_t c);
  void span(int y, int x0, int x1, std::uint8_t c);
  void fill_rect(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::uint8_t c,
                 int cx1, int cy1, int cx2, int cy2);
  void line_pixels(Point a, Point b, std::uint8_t c);
  void outline_rect(Point a, Point b, std::uint8_t c, int cx1, int cy1, int cx2, int cy2);
  void flood(Point seed, int border, const FillSource& source);

  Host& host_;
  Translation translation_;
  std::array<Cell, kTextRows * kTextCols> text_{};
  std::array<std::uint8_t, kPlaneWidth * kPlaneHeight> plane_{};
  int cursor_row_ = 1, cursor_col_ = 1;
  int text_color_ = 7;
  int caret_row_ = 0, caret_col_ = 0;
  Question question_{};
  // By the row they are on.
  std::array<Echo, kTextRows> echoes_{};
  // Viewport, corners included, and whether set_view has ever run.
  int vx1_ = 0, vy1_ = 0, vx2_ = kPlaneWidth - 1, vy2_ = kPlaneHeight - 1;
  bool view_set_ = false;
  bool window_set_ = false;
  float wxmin_ = 0, wymin_ = 0, wxmax_ = 0, wymax_ = 0;
  int last_x_ = 0, last_y_ = 0;
  std::uint32_t random_state_ = 0x050000;
  ScreenStats stats_{};
  std::uint64_t revision_ = 0;
  mutable std::uint32_t dirty_text_rows_ = 0;
  mutable int dirty_y0_ = 0, dirty_y1_ = 0;
  // The flood fill's segment stack, kept between calls so that a fill does
  // not allocate.
  std::vector<FillSegment> fill_stack_;
};

}  // namespace escort
