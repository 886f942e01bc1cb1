// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The pixel plane: viewport and world window, lines, boxes, circles and the
// flood fills. Everything is clipped to the viewport (the set_view border to
// the plane) before a pixel is touched.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "screen/numeric.h"
#include "screen/screen.h"

namespace escort {

namespace {

// Pixel positions are clamped this far out, so far-off points stay far off
// and the line and circle arithmetic cannot overflow.
constexpr std::int64_t kFar = std::int64_t{1} << 24;
constexpr std::int64_t kMaxRadius = std::int64_t{1} << 20;

// R: nearest integer, halves to even, clamped to +-kFar (NaN goes far left).
std::int64_t round_clamped(double v) {
  if (!(v > static_cast<double>(-kFar))) return -kFar;
  if (v >= static_cast<double>(kFar)) return kFar;
  return static_cast<std::int64_t>(round_half_even(v));
}

// Spans and fills look at eight pixels at a time, as the bytes of a 64-bit
// word (the first pixel in the low byte).
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHigh = kOnes * 0x80;
constexpr std::uint64_t kLow7 = kOnes * 0x7F;

std::uint64_t load8(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

void store8(std::uint8_t* p, std::uint64_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  std::memcpy(p, &v, sizeof v);
}

}  // namespace

int Screen::draw_colour(int colour) const {
  if (colour == -1) return text_color_ & 7;
  if (colour < 0 || colour > 15) throw FatalError{5};
  return colour;
}

// The world mapping, in single precision in the order it is written.
Screen::Point Screen::map_point(float wx, float wy) const {
  if (!window_set_) return {vx1_ + round_clamped(wx), vy1_ + round_clamped(wy)};
  float tx = (wx - wxmin_) * static_cast<float>(vx2_ - vx1_) / (wxmax_ - wxmin_);
  float ty = (wy - wymin_) * static_cast<float>(vy2_ - vy1_) / (wymax_ - wymin_);
  return {vx1_ + round_clamped(tx), vy1_ + round_clamped(ty)};
}

// A circle's pixel radius is scaled along x only.
std::int64_t Screen::map_radius(float radius) const {
  float r = radius;
  if (window_set_) r = radius * static_cast<float>(vx2_ - vx1_) / (wxmax_ - wxmin_);
  std::int64_t p = round_clamped(r);
  if (p < 0) throw FatalError{5};
  return std::min(p, kMaxRadius);
}

void Screen::plot(std::int64_t x, std::int64_t y, std::uint8_t c) {
  if (x < vx1_ || x > vx2_ || y < vy1_ || y > vy2_) return;
  std::uint8_t& p = plane_[static_cast<std::size_t>(y) * kPlaneWidth + static_cast<std::size_t>(x)];
  if (p == c) return;
  p = c;
  mark_plane(static_cast<int>(y), static_cast<int>(y) + 1);
}

// Pixels x0..x1 of row y, already clipped.
void Screen::span(int y, int x0, int x1, std::uint8_t c) {
  std::uint8_t* const p = plane_.data() + static_cast<std::size_t>(y) * kPlaneWidth + x0;
  const int n = x1 - x0 + 1;
  const std::uint64_t cc = kOnes * c;
  std::uint64_t diff = 0;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    diff |= load8(p + i) ^ cc;
    store8(p + i, cc);
  }
  for (; i < n; ++i) {
    diff |= p[i] ^ c;
    p[i] = c;
  }
  if (diff) mark_plane(y, y + 1);
}

void Screen::fill_rect(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                       std::uint8_t c, int cx1, int cy1, int cx2, int cy2) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  x0 = std::max<std::int64_t>(x0, cx1);
  x1 = std::min<std::int64_t>(x1, cx2);
  y0 = std::max<std::int64_t>(y0, cy1);
  y1 = std::min<std::int64_t>(y1, cy2);
  if (x0 > x1 || y0 > y1) return;
  for (auto y = y0; y <= y1; ++y)
    span(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1), c);
}

void Screen::outline_rect(Point a, Point b, std::uint8_t c, int cx1, int cy1, int cx2, int cy2) {
  std::int64_t x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  std::int64_t y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  fill_rect(x0, y0, x1, y0, c, cx1, cy1, cx2, cy2);
  fill_rect(x0, y1, x1, y1, c, cx1, cy1, cx2, cy2);
  fill_rect(x0, y0, x0, y1, c, cx1, cy1, cx2, cy2);
  fill_rect(x1, y0, x1, y1, c, cx1, cy1, cx2, cy2);
}

// Bresenham, both ends included. The line is always walked from its smaller
// end along the major axis, so a line and its reverse set the same pixels
// (marks are erased by drawing them again). Only the steps whose major
// coordinate lies inside the viewport are visited.
void Screen::line_pixels(Point a, Point b, std::uint8_t c) {
  std::int64_t adx = std::abs(b.x - a.x), ady = std::abs(b.y - a.y);
  if (adx >= ady) {
    if (a.x > b.x) std::swap(a, b);
    std::int64_t sy = b.y < a.y ? -1 : 1;
    std::int64_t i0 = std::max<std::int64_t>(0, vx1_ - a.x);
    std::int64_t i1 = std::min<std::int64_t>(adx, vx2_ - a.x);
    for (auto i = i0; i <= i1; ++i) {
      std::int64_t off = adx == 0 ? 0 : (2 * i * ady + adx) / (2 * adx);
      plot(a.x + i, a.y + sy * off, c);
    }
  } else {
    if (a.y > b.y) std::swap(a, b);
    std::int64_t sx = b.x < a.x ? -1 : 1;
    std::int64_t i0 = std::max<std::int64_t>(0, vy1_ - a.y);
    std::int64_t i1 = std::min<std::int64_t>(ady, vy2_ - a.y);
    for (auto i = i0; i <= i1; ++i) {
      std::int64_t off = (2 * i * adx + ady) / (2 * ady);
      plot(a.x + sx * off, a.y + i, c);
    }
  }
}

void Screen::set_view(double x1, double y1, double x2, double y2, int fill, int border) {
  int ax = to_int16(x1), ay = to_int16(y1), bx = to_int16(x2), by = to_int16(y2);
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  if (ax < 0 || bx >= kPlaneWidth || ay < 0 || by >= kPlaneHeight) fatal_error(5);
  vx1_ = ax;
  vy1_ = ay;
  vx2_ = bx;
  vy2_ = by;
  view_set_ = true;
  if (fill != -1) {
    auto c = static_cast<std::uint8_t>(draw_colour(fill));
    fill_rect(vx1_, vy1_, vx2_, vy2_, c, vx1_, vy1_, vx2_, vy2_);
  }
  if (border != -1) {
    auto c = static_cast<std::uint8_t>(draw_colour(border));
    outline_rect({vx1_ - 1, vy1_ - 1}, {vx2_ + 1, vy2_ + 1}, c, 0, 0, kPlaneWidth - 1,
                 kPlaneHeight - 1);
  }
  last_x_ = (vx1_ + vx2_) / 2;
  last_y_ = (vy1_ + vy2_) / 2;
}

void Screen::set_window(float wx1, float wy1, float wx2, float wy2) {
  if (wx1 == wx2 || wy1 == wy2) fatal_error(5);
  wxmin_ = std::min(wx1, wx2);
  wxmax_ = std::max(wx1, wx2);
  wymin_ = std::min(wy1, wy2);
  wymax_ = std::max(wy1, wy2);
  window_set_ = true;
}

void Screen::draw_line(float x1, float y1, float x2, float y2, int colour) {
  auto c = static_cast<std::uint8_t>(draw_colour(colour));
  Point a = map_point(x1, y1), b = map_point(x2, y2);
  line_pixels(a, b, c);
  last_x_ = static_cast<int>(b.x);
  last_y_ = static_cast<int>(b.y);
}

void Screen::draw_box(float x1, float y1, float x2, float y2, int colour) {
  auto c = static_cast<std::uint8_t>(draw_colour(colour));
  Point a = map_point(x1, y1), b = map_point(x2, y2);
  outline_rect(a, b, c, vx1_, vy1_, vx2_, vy2_);
  last_x_ = static_cast<int>(b.x);
  last_y_ = static_cast<int>(b.y);
}

void Screen::fill_box(float x1, float y1, float x2, float y2, int colour) {
  auto c = static_cast<std::uint8_t>(draw_colour(colour));
  Point a = map_point(x1, y1), b = map_point(x2, y2);
  fill_rect(a.x, a.y, b.x, b.y, c, vx1_, vy1_, vx2_, vy2_);
  last_x_ = static_cast<int>(b.x);
  last_y_ = static_cast<int>(b.y);
}

// Midpoint circle: an 8-connected outline, so a 4-connected fill inside it
// cannot leak out.
void Screen::draw_circle(float cx, float cy, float radius, int colour) {
  auto c = static_cast<std::uint8_t>(draw_colour(colour));
  Point m = map_point(cx, cy);
  std::int64_t r = map_radius(radius);
  last_x_ = static_cast<int>(m.x);
  last_y_ = static_cast<int>(m.y);
  if (m.x + r < vx1_ || m.x - r > vx2_ || m.y + r < vy1_ || m.y - r > vy2_) return;
  // Nothing to draw when the whole viewport lies well inside the circle.
  std::int64_t fx = std::max(std::abs(vx1_ - m.x), std::abs(vx2_ - m.x));
  std::int64_t fy = std::max(std::abs(vy1_ - m.y), std::abs(vy2_ - m.y));
  if (r > 2 && fx * fx + fy * fy < (r - 2) * (r - 2)) return;
  std::int64_t x = r, y = 0, err = 1 - r;
  while (x >= y) {
    plot(m.x + x, m.y + y, c);
    plot(m.x + y, m.y + x, c);
    plot(m.x - y, m.y + x, c);
    plot(m.x - x, m.y + y, c);
    plot(m.x - x, m.y - y, c);
    plot(m.x - y, m.y - x, c);
    plot(m.x + y, m.y - x, c);
    plot(m.x + x, m.y - y, c);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

namespace {

// Plane pixels hold drawing colours 0-15, so the top bit is free to mark a
// pixel that the fill has reached.
constexpr std::uint8_t kReached = 0x80;

// The top bit of every byte that is the border colour or already reached.
std::uint64_t closed_bytes(std::uint64_t v, std::uint64_t border) {
  const std::uint64_t t = v ^ border;
  const std::uint64_t zero = ~(((t & kLow7) + kLow7) | t) & kHigh;
  return zero | (v & kHigh);
}

// The top bits of the first n bytes, n = 0..8.
std::uint64_t first_bytes(int n) { return n >= 8 ? kHigh : kHigh & ((1ull << (8 * n)) - 1); }

}  // namespace

// Scanline flood fill of the 4-connected region around the seed whose pixels
// are not the border colour, inside the viewport. Every pixel reached is
// marked, so a region that already holds the fill colour is filled through.
//
// First pass: spans after Heckbert's seed fill. A stacked segment is a span
// of row y - dy that is filled; row y is scanned under it, and only the parts
// of a new span that reach beyond it are scanned back in row y - dy, so the
// row a span came from is never scanned again. Second pass: the marked pixels
// of the region's bounding box take their colour, and the rows that really
// changed are marked.
void Screen::flood(Point seed, int border, const FillSource& source) {
  if (seed.x < vx1_ || seed.x > vx2_ || seed.y < vy1_ || seed.y > vy2_) return;
  constexpr int w = kPlaneWidth;
  // Local copies: byte stores into the plane could alias the members.
  std::uint8_t* const plane = plane_.data();
  const int left = vx1_, right = vx2_, top = vy1_, bottom = vy2_;
  const int sx = static_cast<int>(seed.x), sy = static_cast<int>(seed.y);
  const auto b = static_cast<std::uint8_t>(border);
  if (plane[sy * w + sx] == b) return;
  const std::uint64_t bb = kOnes * b;
  auto open = [b](std::uint8_t p) { return p != b && p < kReached; };
  // Marks the open run of row from x to the right (up to the viewport's
  // edge); returns the first pixel after it.
  auto mark_right = [&](std::uint8_t* row, int x) {
    for (; x + 7 <= right; x += 8) {
      const std::uint64_t v = load8(row + x);
      const std::uint64_t closed = closed_bytes(v, bb);
      if (closed) {
        const int n = std::countr_zero(closed) / 8;
        store8(row + x, v | first_bytes(n));
        return x + n;
      }
      store8(row + x, v | kHigh);
    }
    while (x <= right && open(row[x])) row[x++] |= kReached;
    return x;
  };
  // The same to the left from x; returns the last pixel before the run.
  auto mark_left = [&](std::uint8_t* row, int x) {
    for (; x - 7 >= left; x -= 8) {
      const std::uint64_t v = load8(row + x - 7);
      const std::uint64_t closed = closed_bytes(v, bb);
      if (closed) {
        const int n = std::countl_zero(closed) / 8;
        store8(row + x - 7, v | (n == 0 ? 0 : kHigh & ~((1ull << (64 - 8 * n)) - 1)));
        return x - n;
      }
      store8(row + x - 7, v | kHigh);
    }
    while (x >= left && open(row[x])) row[x--] |= kReached;
    return x;
  };
  // The first open pixel of row from x on, or one past xr.
  auto next_open = [&](const std::uint8_t* row, int x, int xr) {
    for (; x + 7 <= xr; x += 8) {
      const std::uint64_t opened = ~closed_bytes(load8(row + x), bb) & kHigh;
      if (opened) return x + std::countr_zero(opened) / 8;
    }
    while (x <= xr && !open(row[x])) ++x;
    return x;
  };

  int bx0 = sx, bx1 = sx, by0 = sy, by1 = sy;  // bounding box of the marks
  std::vector<FillSegment>& stack = fill_stack_;
  stack.clear();
  auto push = [&stack, top, bottom](int y, int xl, int xr, int dy) {
    if (y + dy >= top && y + dy <= bottom)
      stack.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(xl),
                       static_cast<std::int16_t>(xr), static_cast<std::int16_t>(dy)});
  };
  try {
    push(sy, sx, sx, 1);
    push(sy + 1, sx, sx, -1);
    while (!stack.empty()) {
      const FillSegment seg = stack.back();
      stack.pop_back();
      const int y = seg.y + seg.dy, xl = seg.xl, xr = seg.xr, dy = seg.dy;
      std::uint8_t* const row = plane + y * w;
      int x = mark_left(row, xl);
      int l = x + 1;
      bool in_span = x < xl;  // the pixel under the segment's left end was open
      if (in_span) {
        if (l < xl) push(y, l, xl - 1, -dy);
        x = xl + 1;
      }
      for (;;) {
        if (in_span) {
          x = mark_right(row, x);
          bx0 = std::min(bx0, l);
          bx1 = std::max(bx1, x - 1);
          by0 = std::min(by0, y);
          by1 = std::max(by1, y);
          push(y, l, x - 1, dy);
          if (x > xr + 1) push(y, xr + 1, x - 1, -dy);
        }
        x = next_open(row, x + 1, xr);
        if (x > xr) break;
        l = x;
        in_span = true;
      }
    }
  } catch (...) {
    // Out of memory for the stack: leave the plane as it was.
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) plane[y * w + x] &= static_cast<std::uint8_t>(~kReached);
    throw;
  }

  // Whole words: pixels outside the box carry no mark and stay as they are.
  int changed_y0 = kPlaneHeight, changed_y1 = -1;
  const int wx0 = bx0 & ~7, wx1 = bx1 | 7;
  const std::uint64_t solid = kOnes * static_cast<std::uint8_t>(source.colour);
  for (int y = by0; y <= by1; ++y) {
    std::uint8_t* const row = plane + y * w;
    const std::uint64_t colours =
        source.tile ? load8(source.tile->data() + (y % source.tile_rows) * 8) : solid;
    std::uint64_t diff = 0;
    for (int x = wx0; x <= wx1; x += 8) {
      const std::uint64_t v = load8(row + x);
      const std::uint64_t reached = ((v & kHigh) >> 7) * 0xFF;
      const std::uint64_t n = (v & ~reached) | (colours & reached);
      diff |= n ^ (v & kLow7);
      store8(row + x, n);
    }
    if (diff) {
      changed_y0 = std::min(changed_y0, y);
      changed_y1 = y;
    }
  }
  mark_plane(changed_y0, changed_y1 + 1);
}

void Screen::paint(float x, float y, int fill, int border) {
  int f = draw_colour(fill);
  int b = border == -1 ? f : draw_colour(border);
  FillSource source;
  source.colour = f;
  flood(map_point(x, y), b, source);
}

// The tile: rows of four plane bytes (blue, red, green, intensity), bit 7 the
// leftmost pixel; aligned to the plane at x mod 8 and y mod the row count.
void Screen::paint_tile(float x, float y, std::string_view tile, int border) {
  int rows = static_cast<int>((tile.size() + 3) / 4);
  if (rows < 1 || rows > 64) fatal_error(5);
  int b = border == -1 ? text_color_ & 7 : draw_colour(border);
  std::array<std::uint8_t, 64 * 8> colours{};
  for (int r = 0; r < rows; ++r) {
    for (int px = 0; px < 8; ++px) {
      int c = 0;
      for (int plane = 0; plane < 4; ++plane) {
        std::size_t k = static_cast<std::size_t>(r) * 4 + static_cast<std::size_t>(plane);
        auto byte = k < tile.size() ? static_cast<std::uint8_t>(tile[k]) : 0;
        if (byte & (0x80 >> px)) c |= 1 << plane;
      }
      colours[static_cast<std::size_t>(r) * 8 + static_cast<std::size_t>(px)] =
          static_cast<std::uint8_t>(c);
    }
  }
  FillSource source;
  source.tile = &colours;
  source.tile_rows = rows;
  flood(map_point(x, y), b, source);
}

}  // namespace escort
