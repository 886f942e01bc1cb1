// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The 640 x 400 picture of a Screen: the pixel plane in its drawing colours
// with the text grid laid over it, as every host shows it. No window system
// in here; a host uploads the pixels where it likes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screen/screen.h"

namespace escort {

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;

// Pixels are 0xAARRGGBB (ARGB8888 in a 32-bit word).
using Argb = std::uint32_t;

// Drawing colours of the pixel plane: 0-7 as the game names them, 8 the grey
// that only the game's fill tile makes, 9-15 lighter tints.
inline constexpr std::array<Argb, 16> kDrawingColours = {
    0xFF000000, 0xFF0000FF, 0xFFFF0000, 0xFFFF00FF, 0xFF00FF00, 0xFF00FFFF, 0xFFFFFF00, 0xFFFFFFFF,
    0xFF808080, 0xFF5555FF, 0xFFFF5555, 0xFFFF55FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFFFF55, 0xFFFFFFFF};

// Text colour codes 0-7: green and red trade places with the drawing colours.
inline constexpr std::array<Argb, 8> kTextColours = {
    0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF, 0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF};

inline constexpr int kTextReverse = 8;
inline constexpr int kTextBlink = 16;

// The 16 rows of a single byte's 8 x 16 glyph (bit 7 leftmost), or nullptr
// when the font has none (control codes, the bytes without a character).
const std::uint8_t* half_glyph(std::uint8_t byte);

// The 16 rows of a double-byte character's 16 x 16 glyph (bit 15 leftmost),
// or nullptr when there is none.
const std::uint16_t* full_glyph(std::uint8_t lead, std::uint8_t trail);

// The caret of line input: a bar over the bottom pixel rows of its cell.
inline constexpr int kCaretHeight = 2;

// What the composer reads: the text cells row by row, the pixel plane, and
// what changed since the last composition.
struct ScreenImage {
  const Cell* text = nullptr;           // kTextRows * kTextCols cells
  const std::uint8_t* plane = nullptr;  // kPlaneWidth * kPlaneHeight pixels
  std::uint32_t dirty_text_rows = 0;    // bit r-1: text row r
  int dirty_y0 = 0, dirty_y1 = 0;       // pixel rows [y0, y1)
  int caret_row = 0, caret_col = 0;     // where line input waits; row 0: nowhere

  static ScreenImage of(const Screen& screen);
};

// Keeps the last frame and brings it up to date.
class FrameComposer {
 public:
  FrameComposer();

  // Recomposes what the screen marks as changed (everything the first time)
  // and clears the screen's marks. Of the marked rows only those that differ
  // from what was composed last are done again. The composer must see every
  // change of the screen it follows: one composer per screen.
  const Argb* compose(const Screen& screen);
  // Recomposes the whole frame and clears the screen's marks.
  const Argb* compose_full(const Screen& screen);

  const Argb* compose(const ScreenImage& image);
  const Argb* compose_full(const ScreenImage& image);

  // Blinking text shows in the visible phase only; a change of phase
  // recomposes the whole frame at the next compose.
  void set_blink_visible(bool visible);
  bool blink_visible() const { return blink_visible_; }

  const Argb* pixels() const { return frame_.data(); }
  Argb pixel(int x, int y) const { return frame_[y * kPlaneWidth + x]; }
  // The frame as 8-bit R, G, B triples, row by row.
  std::vector<std::uint8_t> rgb() const;

 private:
  // Composes the pixel rows of a text row's band whose bits are set (bit l:
  // the band's line l) and keeps what they were composed from.
  void compose_band(const ScreenImage& image, int text_row, std::uint32_t lines);

  std::vector<Argb> frame_;
  // The text and the plane as the frame shows them.
  std::vector<Cell> text_shown_;
  std::vector<std::uint8_t> plane_shown_;
  int caret_row_shown_ = 0, caret_col_shown_ = 0;
  bool valid_ = false;
  bool blink_visible_ = true;
};

}  // namespace escort
