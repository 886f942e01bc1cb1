// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Times a program's first picture: starts it, waits until the window it
// maps on this X display shows a pixel that is not black, prints the
// milliseconds from the start to then, and kills the program.
//
// usage: first_picture PROGRAM [ARG...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Read from the root window where the window is: what the screen shows,
// whatever the window's own visual.
bool shows_a_picture(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
    return false;
  const Window root = DefaultRootWindow(display);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
  XImage* image =
      XGetImage(display, root, x, y, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return false;
  bool lit = false;
  for (int y = 0; y < image->height && !lit; ++y) {
    if (image->bits_per_pixel == 32) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
      for (int x = 0; x < image->width && !lit; ++x) lit = (row[x] & 0xFFFFFF) != 0;
    } else {
      for (int x = 0; x < image->width && !lit; ++x) lit = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
    }
  }
  XDestroyImage(image);
  return lit;
}

// The last top-level window mapped so far (SDL may map one, then make it
// anew for its renderer), or window when none was since.
Window last_mapped(Display* display, Window window) {
  while (XPending(display)) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify) window = event.xmap.window;
  }
  return window;
}

int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_picture PROGRAM [ARG...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "first_picture: cannot open the display\n");
    return 1;
  }
  // A window can go before it is read.
  XSetErrorHandler(ignore_x_errors);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  const Clock::time_point deadline = start + std::chrono::seconds(20);
  double ms = -1;
  Window window = None;
  while (Clock::now() < deadline) {
    window = last_mapped(display, window);
    if (window && shows_a_picture(display, window)) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  XCloseDisplay(display);
  if (ms < 0) {
    std::fprintf(stderr, "first_picture: %s showed no picture within 20 s\n", argv[1]);
    return 1;
  }
  std::printf("%.1f\n", ms);
  return 0;
}
