// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "screen/frame.h"

#include <cstring>
#include <type_traits>

#include "escort_tables.h"
#include "screen/text_codec.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace escort {

namespace {

// Cells are compared as bytes.
static_assert(std::has_unique_object_representations_v<Cell>);

// Text colour code 0-7 as the drawing colour of the same colour.
constexpr std::array<std::uint8_t, 8> kTextToDrawing = {0, 1, 4, 5, 2, 3, 6, 7};
static_assert([] {
  for (int i = 0; i < 8; ++i)
    if (kTextColours[i] != kDrawingColours[kTextToDrawing[i]]) return false;
  return true;
}());

// JIS X 0208 index (row - 1) * 94 + (cell - 1) of a Shift-JIS pair, or -1.
int jis_index(std::uint8_t lead, std::uint8_t trail) {
  if (!is_sjis_lead(lead) || lead > 0xEF || trail < 0x40 || trail > 0xFC || trail == 0x7F)
    return -1;
  int row = (lead <= 0x9F ? lead - 0x81 : lead - 0xC1) * 2 + (trail >= 0x9F ? 2 : 1);
  int cell = trail >= 0x9F ? trail - 0x9E : (trail >= 0x80 ? trail - 0x40 : trail - 0x3F);
  return (row - 1) * 94 + (cell - 1);
}

// Per glyph byte, its 8 pixels as bytes: 0xFF where the bit is set.
constexpr std::array<std::array<std::uint8_t, kCellWidth>, 256> make_byte_masks() {
  std::array<std::array<std::uint8_t, kCellWidth>, 256> m{};
  for (int b = 0; b < 256; ++b)
    for (int x = 0; x < kCellWidth; ++x) m[b][x] = (b & (0x80 >> x)) ? 0xFF : 0;
  return m;
}
constexpr std::array<std::array<std::uint8_t, kCellWidth>, 256> kByteMasks = make_byte_masks();

std::uint64_t load8(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void store8(std::uint8_t* p, std::uint64_t v) { std::memcpy(p, &v, sizeof v); }

// One pixel row of drawing colours to ARGB; the plane holds 0-15, higher
// bytes wrap.
void to_argb_plain(const std::uint8_t* colours, Argb* out) {
  for (int x = 0; x < kPlaneWidth; ++x) out[x] = kDrawingColours[colours[x] & 15];
}

#if defined(__x86_64__) || defined(__i386__)
// Each channel of the drawing colours (blue, green, red, alpha): sixteen
// bytes, once for each 128-bit half of AVX2 (SSSE3 takes the first).
struct alignas(32) ChannelTable : std::array<std::uint8_t, 32> {};
constexpr std::array<ChannelTable, 4> make_channels() {
  std::array<ChannelTable, 4> t{};
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 32; ++i)
      t[c][i] = static_cast<std::uint8_t>(kDrawingColours[i & 15] >> (8 * c));
  return t;
}
constexpr std::array<ChannelTable, 4> kChannels = make_channels();

// The same sixteen pixels at a time: one byte shuffle per colour channel.
__attribute__((target("ssse3"))) void to_argb_ssse3(const std::uint8_t* colours, Argb* out) {
  // The first half of each channel's table. (Loaded here, not in a lambda,
  // which would not have the target's instructions.)
  const __m128i tb = _mm_load_si128(reinterpret_cast<const __m128i*>(kChannels[0].data()));
  const __m128i tg = _mm_load_si128(reinterpret_cast<const __m128i*>(kChannels[1].data()));
  const __m128i tr = _mm_load_si128(reinterpret_cast<const __m128i*>(kChannels[2].data()));
  const __m128i ta = _mm_load_si128(reinterpret_cast<const __m128i*>(kChannels[3].data()));
  const __m128i low = _mm_set1_epi8(15);
  for (int x = 0; x < kPlaneWidth; x += 16) {
    __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + x)), low);
    __m128i b = _mm_shuffle_epi8(tb, v), g = _mm_shuffle_epi8(tg, v);
    __m128i r = _mm_shuffle_epi8(tr, v), a = _mm_shuffle_epi8(ta, v);
    __m128i bg_lo = _mm_unpacklo_epi8(b, g), bg_hi = _mm_unpackhi_epi8(b, g);
    __m128i ra_lo = _mm_unpacklo_epi8(r, a), ra_hi = _mm_unpackhi_epi8(r, a);
    auto* o = reinterpret_cast<__m128i*>(out + x);
    _mm_storeu_si128(o, _mm_unpacklo_epi16(bg_lo, ra_lo));
    _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(bg_lo, ra_lo));
    _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(bg_hi, ra_hi));
    _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(bg_hi, ra_hi));
  }
}

// Thirty-two pixels at a time. The shuffles and unpacks work within each
// 128-bit half, so the halves are put in order at the end.
__attribute__((target("avx2"))) void to_argb_avx2(const std::uint8_t* colours, Argb* out) {
  const __m256i tb = _mm256_load_si256(reinterpret_cast<const __m256i*>(kChannels[0].data()));
  const __m256i tg = _mm256_load_si256(reinterpret_cast<const __m256i*>(kChannels[1].data()));
  const __m256i tr = _mm256_load_si256(reinterpret_cast<const __m256i*>(kChannels[2].data()));
  const __m256i ta = _mm256_load_si256(reinterpret_cast<const __m256i*>(kChannels[3].data()));
  const __m256i low = _mm256_set1_epi8(15);
  static_assert(kPlaneWidth % 32 == 0);
  for (int x = 0; x < kPlaneWidth; x += 32) {
    __m256i v =
        _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours + x)), low);
    __m256i b = _mm256_shuffle_epi8(tb, v), g = _mm256_shuffle_epi8(tg, v);
    __m256i r = _mm256_shuffle_epi8(tr, v), a = _mm256_shuffle_epi8(ta, v);
    __m256i bg_lo = _mm256_unpacklo_epi8(b, g), bg_hi = _mm256_unpackhi_epi8(b, g);
    __m256i ra_lo = _mm256_unpacklo_epi8(r, a), ra_hi = _mm256_unpackhi_epi8(r, a);
    // Pixels 0-3 and 16-19, 4-7 and 20-23, 8-11 and 24-27, 12-15 and 28-31.
    __m256i p0 = _mm256_unpacklo_epi16(bg_lo, ra_lo), p1 = _mm256_unpackhi_epi16(bg_lo, ra_lo);
    __m256i p2 = _mm256_unpacklo_epi16(bg_hi, ra_hi), p3 = _mm256_unpackhi_epi16(bg_hi, ra_hi);
    auto* o = reinterpret_cast<__m256i*>(out + x);
    _mm256_storeu_si256(o, _mm256_permute2x128_si256(p0, p1, 0x20));
    _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(p2, p3, 0x20));
    _mm256_storeu_si256(o + 2, _mm256_permute2x128_si256(p0, p1, 0x31));
    _mm256_storeu_si256(o + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
  }
}
#endif

// The caret's pixel over a pixel of the picture: black or white, whichever
// stands out from it, so it shows on any background, reverse video included.
Argb caret_over(Argb p) {
  const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return 2 * r + 5 * g + b >= 8 * 128 ? 0xFF000000 : 0xFFFFFFFF;
}

using RowConverter = void (*)(const std::uint8_t*, Argb*);
RowConverter row_converter() {
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("avx2")) return to_argb_avx2;
  if (__builtin_cpu_supports("ssse3")) return to_argb_ssse3;
#endif
  return to_argb_plain;
}

}  // namespace

const std::uint8_t* half_glyph(std::uint8_t byte) {
  return tables::kHalfPresent[byte] ? tables::kHalfGlyph[byte] : nullptr;
}

const std::uint16_t* full_glyph(std::uint8_t lead, std::uint8_t trail) {
  int i = jis_index(lead, trail);
  return i >= 0 && tables::kFullPresent[i] ? tables::kFullGlyph[i] : nullptr;
}

ScreenImage ScreenImage::of(const Screen& screen) {
  return {&screen.cell(1, 1),      screen.plane(),          screen.dirty_text_rows(),
          screen.dirty_plane_y0(), screen.dirty_plane_y1(), screen.caret_row(),
          screen.caret_col()};
}

FrameComposer::FrameComposer()
    : frame_(static_cast<std::size_t>(kPlaneWidth) * kPlaneHeight),
      text_shown_(static_cast<std::size_t>(kTextRows) * kTextCols),
      plane_shown_(static_cast<std::size_t>(kPlaneWidth) * kPlaneHeight) {}

const Argb* FrameComposer::compose(const Screen& screen) {
  const Argb* p = compose(ScreenImage::of(screen));
  screen.clear_dirty();
  return p;
}

const Argb* FrameComposer::compose_full(const Screen& screen) {
  const Argb* p = compose_full(ScreenImage::of(screen));
  screen.clear_dirty();
  return p;
}

// A row marked as changed is often back as it was (a message printed and
// wiped, a line drawn and erased): only rows unlike the shown ones are done.
const Argb* FrameComposer::compose(const ScreenImage& image) {
  if (!valid_) return compose_full(image);
  // The bands the caret leaves and enters are composed again whole.
  std::uint32_t caret_rows = 0;
  if (image.caret_row != caret_row_shown_ || image.caret_col != caret_col_shown_) {
    if (caret_row_shown_ > 0) caret_rows |= 1u << (caret_row_shown_ - 1);
    if (image.caret_row > 0) caret_rows |= 1u << (image.caret_row - 1);
  }
  const int y0 = image.dirty_y0 < 0 ? 0 : image.dirty_y0;
  const int y1 = image.dirty_y1 > kPlaneHeight ? kPlaneHeight : image.dirty_y1;
  for (int r = 0; r < kTextRows; ++r) {
    const std::size_t cells = static_cast<std::size_t>(r) * kTextCols;
    if ((caret_rows & (1u << r)) || ((image.dirty_text_rows & (1u << r)) &&
                                     std::memcmp(image.text + cells, text_shown_.data() + cells,
                                                 kTextCols * sizeof(Cell)) != 0)) {
      compose_band(image, r, (1u << kCellHeight) - 1);
      continue;
    }
    const int top = r * kCellHeight, bottom = top + kCellHeight;
    std::uint32_t lines = 0;
    for (int y = y0 > top ? y0 : top; y < (y1 < bottom ? y1 : bottom); ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * kPlaneWidth;
      if (std::memcmp(image.plane + at, plane_shown_.data() + at, kPlaneWidth) != 0)
        lines |= 1u << (y - top);
    }
    if (lines) compose_band(image, r, lines);
  }
  caret_row_shown_ = image.caret_row;
  caret_col_shown_ = image.caret_col;
  return frame_.data();
}

const Argb* FrameComposer::compose_full(const ScreenImage& image) {
  for (int r = 0; r < kTextRows; ++r) compose_band(image, r, (1u << kCellHeight) - 1);
  caret_row_shown_ = image.caret_row;
  caret_col_shown_ = image.caret_col;
  valid_ = true;
  return frame_.data();
}

void FrameComposer::set_blink_visible(bool visible) {
  if (visible != blink_visible_) valid_ = false;
  blink_visible_ = visible;
}

std::vector<std::uint8_t> FrameComposer::rgb() const {
  std::vector<std::uint8_t> out(frame_.size() * 3);
  std::uint8_t* o = out.data();
  for (Argb p : frame_) {
    *o++ = static_cast<std::uint8_t>(p >> 16);
    *o++ = static_cast<std::uint8_t>(p >> 8);
    *o++ = static_cast<std::uint8_t>(p);
  }
  return out;
}

void FrameComposer::compose_band(const ScreenImage& image, int text_row, std::uint32_t lines) {
  // What each cell lays over the plane: its glyph (one of the two halves of a
  // double-byte one), inverted for reverse video so that the cell's colour
  // goes where the glyph is not, in the drawing colour of its text colour.
  struct Mark {
    int col;
    std::uint64_t colour;  // the colour in all eight bytes
    const std::uint8_t* half;
    const std::uint16_t* full;
    int shift;
    std::uint8_t invert;
  };
  static constexpr std::uint8_t kNoGlyph[kCellHeight] = {};
  std::array<Mark, kTextCols> marks;
  int n = 0;
  const Cell* row = image.text + text_row * kTextCols;
  std::memcpy(text_shown_.data() + text_row * kTextCols, row, kTextCols * sizeof(Cell));
  auto add = [&](int c, std::uint8_t attr, const std::uint8_t* half, const std::uint16_t* full,
                 int shift) {
    if ((attr & kTextBlink) && !blink_visible_) return;
    std::uint8_t invert = (attr & kTextReverse) ? 0xFF : 0;
    if (!half && !full) {
      if (!invert) return;
      half = kNoGlyph;
    }
    marks[n++] = {c, kTextToDrawing[attr & 7] * 0x0101010101010101ull, half, full, shift, invert};
  };
  for (int c = 0; c < kTextCols; ++c) {
    const Cell& cell = row[c];
    if (cell.kind == CellKind::Lead && c + 1 < kTextCols && row[c + 1].kind == CellKind::Trail) {
      const Cell& trail = row[c + 1];
      const std::uint16_t* g = full_glyph(cell.byte, trail.byte);
      add(c, cell.attr, nullptr, g, 8);
      add(c + 1, trail.attr, nullptr, g, 0);
      ++c;
      continue;
    }
    // A half of a double-byte character without its partner is a blank.
    if ((cell.byte == ' ' || cell.byte == 0) && !(cell.attr & kTextReverse)) continue;
    add(c, cell.attr, cell.kind == CellKind::Single ? half_glyph(cell.byte) : nullptr, nullptr, 0);
  }

  // Each pixel row: the plane's drawing colours with the text's put over
  // them, then all of it through the palette.
  const RowConverter to_argb = row_converter();
  alignas(16) std::array<std::uint8_t, kPlaneWidth> colours;
  for (int l = 0; l < kCellHeight; ++l) {
    if (!(lines & (1u << l))) continue;
    const int y = text_row * kCellHeight + l;
    const std::uint8_t* plane = image.plane + static_cast<std::size_t>(y) * kPlaneWidth;
    Argb* out = frame_.data() + static_cast<std::size_t>(y) * kPlaneWidth;
    std::memcpy(plane_shown_.data() + static_cast<std::size_t>(y) * kPlaneWidth, plane,
                kPlaneWidth);
    if (n == 0) {
      to_argb(plane, out);
      continue;
    }
    for (int x = 0; x < kPlaneWidth; x += 16) std::memcpy(colours.data() + x, plane + x, 16);
    for (int i = 0; i < n; ++i) {
      const Mark& m = marks[i];
      unsigned bits = m.half ? m.half[l] : (m.full[l] >> m.shift) & 0xFF;
      std::uint64_t mask = load8(kByteMasks[(bits ^ m.invert) & 0xFF].data());
      // Read from the plane, not from the copy just stored: no store forwarding stall.
      std::uint64_t under = load8(plane + m.col * kCellWidth);
      store8(colours.data() + m.col * kCellWidth, (under & ~mask) | (m.colour & mask));
    }
    to_argb(colours.data(), out);
  }
  if (text_row + 1 == image.caret_row && image.caret_col >= 1 && image.caret_col <= kTextCols) {
    for (int l = kCellHeight - kCaretHeight; l < kCellHeight; ++l) {
      if (!(lines & (1u << l))) continue;
      Argb* out = frame_.data() +
                  static_cast<std::size_t>(text_row * kCellHeight + l) * kPlaneWidth +
                  (image.caret_col - 1) * kCellWidth;
      for (int x = 0; x < kCellWidth; ++x) out[x] = caret_over(out[x]);
    }
  }
}

}  // namespace escort
