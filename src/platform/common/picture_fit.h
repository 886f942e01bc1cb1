// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// How the 640 x 400 picture fits a window's drawable: the window's rule.
// The page has a different rule of its own (web/fit.js): a whole multiple
// only when it fills the room within 10 %, else a sharp bilinear exact fit.
#pragma once

namespace escort {

// Where the picture goes in a drawable of this many pixels.
struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Whole multiples of the picture when the drawable holds at least one, so
// every pixel is the same size; below that the largest size that fits. Either
// way square pixels, centred, the rest left black.
constexpr PictureRect fit_picture(int drawable_w, int drawable_h, int pic_w = 640,
                                  int pic_h = 400) {
  if (drawable_w <= 0 || drawable_h <= 0) return {};
  int w = 0, h = 0;
  if (drawable_w >= pic_w && drawable_h >= pic_h) {
    int scale = drawable_w / pic_w < drawable_h / pic_h ? drawable_w / pic_w : drawable_h / pic_h;
    w = pic_w * scale;
    h = pic_h * scale;
  } else if (static_cast<long long>(drawable_w) * pic_h <=
             static_cast<long long>(drawable_h) * pic_w) {
    w = drawable_w;
    h = static_cast<int>(static_cast<long long>(drawable_w) * pic_h / pic_w);
  } else {
    h = drawable_h;
    w = static_cast<int>(static_cast<long long>(drawable_h) * pic_w / pic_h);
  }
  return {(drawable_w - w) / 2, (drawable_h - h) / 2, w, h};
}

}  // namespace escort
