// Build-time tool: the application icon, cut from the game's own destroyer
// picture. Draws the picture on a screen nobody watches, composes the frame
// as the window shows it, and writes square PNGs of the ship, one per size.
//
// usage: escort_make_icon OUT-DIR SIZE...   (writes OUT-DIR/escort-SIZE.png)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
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

// The mean of the frame's pixels in [x0, x1) x [y0, y1). The hull is a
// one-pixel dither of four colours: picking one pixel of each block would
// turn it into stripes and chequers, the mean is the colour the eye sees.
void block_mean(const std::vector<std::uint8_t>& frame, int x0, int y0, int x1, int y1,
                std::uint8_t* out) {
  unsigned sum[3] = {0, 0, 0};
  unsigned n = 0;
  for (int y = y0; y < y1; ++y) {
    const int fy = std::clamp(y, 0, kPlaneHeight - 1);
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = &frame[(static_cast<std::size_t>(fy) * kPlaneWidth + x) * 3];
      for (int c = 0; c < 3; ++c) sum[c] += p[c];
      ++n;
    }
  }
  for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: escort_make_icon OUT-DIR SIZE...\n");
    return 2;
  }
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

  for (int a = 2; a < argc; ++a) {
    const int size = std::atoi(argv[a]);
    if (size <= 0 || size > kCropSide) {
      std::fprintf(stderr, "escort_make_icon: bad size %s\n", argv[a]);
      return 2;
    }
    std::vector<std::uint8_t> icon(static_cast<std::size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y) {
      const int y0 = kCropY + y * kCropSide / size, y1 = kCropY + (y + 1) * kCropSide / size;
      for (int x = 0; x < size; ++x) {
        const int x0 = kCropX + x * kCropSide / size, x1 = kCropX + (x + 1) * kCropSide / size;
        block_mean(frame, x0, y0, std::max(x1, x0 + 1), std::max(y1, y0 + 1),
                   &icon[(static_cast<std::size_t>(y) * size + x) * 3]);
      }
    }
    const std::string path = std::string(argv[1]) + "/escort-" + argv[a] + ".png";
    std::string error;
    if (!write_png_rgb(path, icon.data(), size, size, &error)) {
      std::fprintf(stderr, "escort_make_icon: %s: %s\n", path.c_str(), error.c_str());
      return 1;
    }
  }
  return 0;
}
