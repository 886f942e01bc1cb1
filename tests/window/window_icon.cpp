// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Writes the icon an X window gives the window manager (_NET_WM_ICON, its
// first image) as a PAM file, for ImageMagick to compare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_icon WINDOW-ID OUT.pam\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "window_icon: cannot open the display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  // Format 32 properties come as longs, one per value: width, height, then
  // the ARGB pixels row by row.
  const bool got = XGetWindowProperty(display, window, icon, 0, 1L << 24, False, XA_CARDINAL, &type,
                                      &format, &count, &left, &data) == Success;
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  if (!got || !data || format != 32 || count < 2 || count - 2 < values[0] * values[1]) {
    std::fprintf(stderr, "window_icon: window %s has no _NET_WM_ICON\n", argv[1]);
    return 1;
  }
  const unsigned long width = values[0], height = values[1];
  std::FILE* out = std::fopen(argv[2], "wb");
  if (!out) return 1;
  std::fprintf(out, "P7\nWIDTH %lu\nHEIGHT %lu\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n",
               width, height);
  for (unsigned long i = 0; i < width * height; ++i) {
    const unsigned long argb = values[2 + i];
    const unsigned char rgba[4] = {
        static_cast<unsigned char>(argb >> 16), static_cast<unsigned char>(argb >> 8),
        static_cast<unsigned char>(argb), static_cast<unsigned char>(argb >> 24)};
    std::fwrite(rgba, 1, 4, out);
  }
  std::fclose(out);
  XFree(data);
  XCloseDisplay(display);
  return 0;
}
