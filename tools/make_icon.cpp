// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Build-time tool: the application icon, cut from the game's own destroyer
// picture. Draws the picture on a screen nobody watches, composes the frame
// as the window shows it, and writes square PNGs of the ship on its sea, one
// per size, the night sky around them transparent so that the icon sits on
// any desktop or menu. Up to 48 pixels a cut would be a smudge, so those
// sizes are drawn by hand after the picture, in its colours.
//
// usage: escort_make_icon [--maskable] OUT-DIR SIZE...
//   writes OUT-DIR/escort-SIZE.png; with --maskable escort-maskable-SIZE.png,
//   the ship smaller within more sky and sea and no transparency, for the
//   web app's icon that a phone cuts to a circle or a rounded square and
//   must fill to its edge
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "platform/common/png_writer.h"
#include "screen/frame.h"
#include "screen/host.h"
#include "screen/screen.h"
#include "shell/pictures.h"

namespace {

using namespace escort;

class SilentHost : public Host {
 public:
  void present(const Screen&) override {}
  std::optional<Key> take_key(const Screen&, int) override { return std::nullopt; }
  void flush_keys() override {}
  void wait_us(std::int64_t) override {}
  void bell() override {}
  LocalTime local_time() override { return {}; }
};

// The square around the ship, bow to stern with a little room: 512 pixels,
// so every icon size that divides it takes whole blocks. It is taller than
// the frame; above the top is more night sky, below the bottom more sea, so
// rows outside repeat the nearest edge row.
constexpr int kCropX = 19, kCropY = -11, kCropSide = 512;

// A maskable icon keeps what matters inside the circle of 80 % of its side:
// the same centre, a square of 640, so the ship's 455 pixels from bow to
// stern fit that circle. It reaches past the frame's left edge too, where
// the sky and the sea go on.
constexpr int kMaskableSide = 640;
constexpr int kMaskableX = kCropX + kCropSide / 2 - kMaskableSide / 2;
constexpr int kMaskableY = kCropY + kCropSide / 2 - kMaskableSide / 2;

// The night sky of the frame: the black pixels that reach its top edge
// through black pixels, diagonal steps included, since the picture's
// slanting stays and rails are lines one pixel wide that the sky shows
// through. Black inside the ship's boxes is the ship's own and stays.
std::vector<bool> sky_of(const std::vector<std::uint8_t>& frame) {
  std::vector<bool> sky(static_cast<std::size_t>(kPlaneWidth) * kPlaneHeight, false);
  auto black = [&](int x, int y) {
    const std::uint8_t* p = &frame[(static_cast<std::size_t>(y) * kPlaneWidth + x) * 3];
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
  };
  std::vector<std::pair<int, int>> todo;
  todo.reserve(kPlaneWidth);
  for (int x = 0; x < kPlaneWidth; ++x) todo.emplace_back(x, 0);
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    if (x < 0 || y < 0 || x >= kPlaneWidth || y >= kPlaneHeight) continue;
    const std::size_t i = static_cast<std::size_t>(y) * kPlaneWidth + x;
    if (sky[i] || !black(x, y)) continue;
    sky[i] = true;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx || dy) todo.emplace_back(x + dx, y + dy);
  }
  return sky;
}

// The mean of the frame's pixels in [x0, x1) x [y0, y1), with the share of
// them that is not sky as its alpha (all of them without a sky). The hull
// is a one-pixel dither of four colours: picking one pixel of each block
// would turn it into stripes and chequers, the mean is the colour the eye
// sees. The sky takes no part in the colour, so the ship's edge is not
// darkened where it turns transparent.
void block_mean(const std::vector<std::uint8_t>& frame, const std::vector<bool>* sky, int x0,
                int y0, int x1, int y1, std::uint8_t* out) {
  unsigned sum[3] = {0, 0, 0};
  unsigned n = 0, seen = 0;
  for (int y = y0; y < y1; ++y) {
    const int fy = std::clamp(y, 0, kPlaneHeight - 1);
    for (int x = x0; x < x1; ++x) {
      // Column 0 holds the game's white dot at (0, 0): past the left edge
      // the sky goes on as column 1 has it.
      const int fx = std::clamp(x, x < 0 ? 1 : 0, kPlaneWidth - 1);
      const std::size_t i = static_cast<std::size_t>(fy) * kPlaneWidth + fx;
      ++n;
      if (sky && (*sky)[i]) continue;
      for (int c = 0; c < 3; ++c) sum[c] += frame[i * 3 + c];
      ++seen;
    }
  }
  for (int c = 0; c < 3; ++c)
    out[c] = seen ? static_cast<std::uint8_t>((sum[c] + seen / 2) / seen) : 0;
  out[3] = static_cast<std::uint8_t>((seen * 255 + n / 2) / n);
}

// The small icons, a text row per pixel row: the night sky (.), transparent
// as in the cut ones, the sea (~)
// with a wake (-), the hull (h) in the colour the eye mixes from the
// picture's dither, its shade below the deck (d) and the deck line (l),
// white (w) and the grey mast (g). The ship fills more of the square than
// in the cut, bow to the right as in the picture.
// clang-format off
constexpr const char* kShip16[] = {
    "................",
    "................",
    "................",
    "..........ww....",
    "..........g.....",
    "..........g.....",
    ".....w....g.....",
    "...h.w....g.....",
    "...h.w...hhh....",
    ".h.hhhhhhhhhh.h.",
    "hhhhhhhhhhhhhhhh",
    "dhhhhhhhhhhhhhhd",
    "~ddddddddddddd~~",
    "~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~",
};
constexpr const char* kShip22[] = {
    "......................",
    "......................",
    "......................",
    "..............www.....",
    "..............g.......",
    "..............g.......",
    ".......ww.....g.......",
    "....hh.ww.....g.......",
    "....hh.ww....hhhh.....",
    "....hh.ww....hwwh.....",
    "...hhhhhh...hhhhh.....",
    "hh.hhhhhhhhhhhhhhh.hh.",
    "hhhhhhhhhhhhhhhhhhhhhh",
    "hlllllllllllllllllllll",
    "dhhhhhhhhhhhhhhhhhhhhd",
    "~dddhhhhhhhhhhhhhhhdd~",
    "~~~dddddddddddddddd~~~",
    "~~~~~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~~~",
    "-----~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~~~",
};
constexpr const char* kShip24[] = {
    "........................",
    "........................",
    "........................",
    "........................",
    "...............www......",
    "...............g........",
    "...............g........",
    "........ww.....g........",
    ".....hh.ww.....g........",
    ".....hh.ww....hhhh......",
    ".....hh.ww....hwwh......",
    "....hhhhhh...hhhhh......",
    ".hh.hhhhhhhhhhhhhhhh.hh.",
    "hhhhhhhhhhhhhhhhhhhhhhhh",
    "hlllllllllllllllllllllll",
    "dhhhhhhhhhhhhhhhhhhhhhhd",
    "~dddhhhhhhhhhhhhhhhhhdd~",
    "~~~ddddddddddddddddddd~~",
    "~~~~~~~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~~~~~",
    "------~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~~~~~",
};
constexpr const char* kShip32[] = {
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "....................wwww........",
    "....................wwww........",
    "....................g...........",
    "....................g...........",
    "...........www......g...........",
    ".......hh..www......g...........",
    ".......ww..www......g...........",
    ".......hh..www.....hhhhh........",
    ".......hh..www.....hwhwh........",
    "......hhhh.www....hhhhhh........",
    "..h...hhhhhhhhh..hhhhhhh...h....",
    ".hhh.hhhhhhhhhhhhhhhhhhhh.hhh...",
    "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh",
    "hlllllllllllllllllllllllllllllll",
    "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh",
    "dhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhd",
    "~dhhhhhhhhhhhhhhhhhhhhhhhhhhhhd~",
    "~~ddddhhhhhhhhhhhhhhhhhhhhhddd~~",
    "~~~~ddddddddddddddddddddddddd~~~",
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    "~~-------~~~~~~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
};
// clang-format on

// 48 pixels, the size menus show most, is the 24-pixel drawing doubled:
// cut from the picture, its rails and masts would be grey dither.
struct DrawnIcon {
  int size;
  const char* const* rows;
  int scale;
};
constexpr DrawnIcon kDrawnIcons[] = {
    {16, kShip16, 1}, {22, kShip22, 1}, {24, kShip24, 1}, {32, kShip32, 1}, {48, kShip24, 2}};

bool colour_of(char c, std::uint8_t* out) {
  struct Ink {
    char c;
    std::uint8_t r, g, b, a;
  };
  constexpr Ink kInks[] = {{'.', 0, 0, 0, 0},         {'~', 0, 0, 255, 255},
                           {'-', 90, 90, 255, 255},   {'h', 167, 104, 167, 255},
                           {'d', 112, 64, 128, 255},  {'l', 215, 170, 215, 255},
                           {'w', 255, 255, 255, 255}, {'g', 150, 150, 150, 255}};
  for (const Ink& ink : kInks)
    if (ink.c == c) {
      out[0] = ink.r;
      out[1] = ink.g;
      out[2] = ink.b;
      out[3] = ink.a;
      return true;
    }
  return false;
}

// The drawn icon of this size into `icon`; false when none is drawn for it.
// A row of the wrong length or an unknown ink is a mistake in this file.
bool draw_icon(int size, std::vector<std::uint8_t>& icon) {
  for (const DrawnIcon& drawn : kDrawnIcons) {
    if (drawn.size != size) continue;
    icon.assign(static_cast<std::size_t>(size) * size * 4, 0);
    const int side = size / drawn.scale;
    for (int y = 0; y < size; ++y) {
      const std::string_view row = drawn.rows[y / drawn.scale];
      for (int x = 0; x < size; ++x)
        if (row.size() != static_cast<std::size_t>(side) ||
            !colour_of(row[x / drawn.scale], &icon[(static_cast<std::size_t>(y) * size + x) * 4])) {
          std::fprintf(stderr, "escort_make_icon: the drawn %d-pixel icon is wrong in row %d\n",
                       size, y / drawn.scale);
          std::exit(1);
        }
    }
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool maskable = argc > 1 && std::string(argv[1]) == "--maskable";
  if (maskable) {
    --argc;
    ++argv;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: escort_make_icon [--maskable] OUT-DIR SIZE...\n");
    return 2;
  }
  const int crop_x = maskable ? kMaskableX : kCropX;
  const int crop_y = maskable ? kMaskableY : kCropY;
  const int side = maskable ? kMaskableSide : kCropSide;
  SilentHost host;
  Screen screen(host);
  auto game = std::make_unique<Game>(screen);
  screen.init_screen();
  // The whole screen in pixels, as the briefing draws it.
  screen.set_window(0, 0, 639, 399);
  screen.set_view(0, 0, 639, 399, -1, -1);
  draw_destroyer_picture(*game);

  FrameComposer composer;
  composer.compose_full(screen);
  const std::vector<std::uint8_t> frame = composer.rgb();
  const std::vector<bool> sky = sky_of(frame);

  for (int a = 2; a < argc; ++a) {
    const int size = std::atoi(argv[a]);
    if (size <= 0 || size > side) {
      std::fprintf(stderr, "escort_make_icon: bad size %s\n", argv[a]);
      return 2;
    }
    std::vector<std::uint8_t> icon(static_cast<std::size_t>(size) * size * 4);
    // Cut from the picture unless drawn for this size.
    const bool drawn = !maskable && draw_icon(size, icon);
    for (int y = 0; y < size && !drawn; ++y) {
      const int y0 = crop_y + y * side / size, y1 = crop_y + (y + 1) * side / size;
      for (int x = 0; x < size; ++x) {
        const int x0 = crop_x + x * side / size, x1 = crop_x + (x + 1) * side / size;
        block_mean(frame, maskable ? nullptr : &sky, x0, y0, std::max(x1, x0 + 1),
                   std::max(y1, y0 + 1), &icon[(static_cast<std::size_t>(y) * size + x) * 4]);
      }
    }
    const std::string path =
        std::string(argv[1]) + (maskable ? "/escort-maskable-" : "/escort-") + argv[a] + ".png";
    std::string error;
    bool written = false;
    if (maskable) {
      std::vector<std::uint8_t> rgb;
      for (std::size_t i = 0; i < icon.size(); i += 4)
        rgb.insert(rgb.end(), &icon[i], &icon[i + 3]);
      written = write_png_rgb(path, rgb.data(), size, size, &error);
    } else {
      written = write_png_rgba(path, icon.data(), size, size, &error);
    }
    if (!written) {
      std::fprintf(stderr, "escort_make_icon: %s: %s\n", path.c_str(), error.c_str());
      return 1;
    }
  }
  return 0;
}
