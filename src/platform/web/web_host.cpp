// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/web/web_host.h"

#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/common/kept_run.h"
#include "platform/common/page_contract.h"
#include "platform/common/system_clock.h"
#include "records/results_file.h"
#include "screen/screen.h"

// The page's side (page/host_side.js) as the host calls it. The ones that wait
// are asynchronous: the game's stack is put aside meanwhile (Asyncify) and
// the browser goes on drawing and taking keys.

// Copies rows [y0, y1) of 640 RGBA pixels to the canvas.
EM_JS(void, page_draw, (const std::uint32_t* rgba, int y0, int y1),
      { Module.escortPage.draw(HEAPU8.subarray(rgba, rgba + (y1 - y0) * 2560), y0, y1); });

// Returns when a key is waiting or after ms milliseconds.
EM_ASYNC_JS(void, page_wait_for_key, (int ms), { await Module.escortPage.waitForKey(ms); });

// The oldest key of the page's queue as its code (page_contract.h), or 0.
EM_JS(int, page_take_key, (), { return Module.escortPage.takeKey(); });

EM_JS(void, page_flush_keys, (), { Module.escortPage.flushKeys(); });

// What the key wait asks: the text block (rows and columns 1-based,
// inclusive; top 0 for none), the caret (row 0 for none), and whether Return
// alone answers it.
// clang-format off
EM_JS(void, page_question,
      (int top, int left, int bottom, int right, int caret_row, int caret_col, int return_only), {
        Module.escortPage.question({ top: top, left: left, bottom: bottom, right: right,
                                     caretRow: caret_row, caretCol: caret_col, returnOnly: !!return_only });
      });
// clang-format on

EM_ASYNC_JS(void, page_sleep, (double ms), { await Module.escortPage.sleep(ms); });

EM_JS(void, page_bell, (), { Module.escortPage.bell(); });

// Writes the results folder back to IndexedDB; 1 when it is stored there.
// A failure is shown on the page.
EM_ASYNC_JS(int, page_keep_results, (),
            { return (await Module.escortPage.keepResults()) ? 1 : 0; });

// Shows that the program ended and waits until the player starts again.
EM_ASYNC_JS(void, page_wait_for_restart, (int status),
            { await Module.escortPage.waitForRestart(status); });

namespace escort {

namespace {

std::optional<Key> key_of_page_code(int code) {
  switch (code) {
    case page::kKeyReturn:
      return Key{KeyCode::Return, 0};
    case page::kKeyBackspace:
      return Key{KeyCode::Backspace, 0};
    case page::kKeyUp:
      return Key{KeyCode::Up, 0};
    case page::kKeyDown:
      return Key{KeyCode::Down, 0};
    case page::kKeyLeft:
      return Key{KeyCode::Left, 0};
    case page::kKeyRight:
      return Key{KeyCode::Right, 0};
    default:
      if (is_key_char(code)) return Key{KeyCode::Char, static_cast<char>(code)};
      return std::nullopt;
  }
}

// As in the window: once a poll finds no key and the screen as it was at the
// last empty poll, the game only waits; a key still ends the wait at once.
constexpr int kIdleWaitMs = 100;
// A write-back that failed is tried again when the game asks for a key and
// this long has passed.
constexpr double kKeepRetryMs = 3000;

// 0xAARRGGBB to the bytes R, G, B, A of a little-endian word.
constexpr std::uint32_t rgba_of(Argb p) {
  return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}
static_assert(rgba_of(0xFF112233u) == 0xFF332211u);

}  // namespace

WebHost::WebHost(Options options)
    : options_(options), rgba_(static_cast<std::size_t>(kPlaneWidth) * kPlaneHeight) {}

void WebHost::present(const Screen& screen) { screen_ = &screen; }

void WebHost::show_picture() {
  if (!screen_ || (shown_ && screen_->revision() == shown_revision_)) return;
  const Argb* frame = composer_.compose(*screen_);
  shown_revision_ = screen_->revision();
  // Only the rows that differ from what the canvas holds go to it.
  int y0 = kPlaneHeight, y1 = 0;
  for (int y = 0; y < kPlaneHeight; ++y) {
    std::uint32_t* row = &rgba_[static_cast<std::size_t>(y) * kPlaneWidth];
    const Argb* from = frame + static_cast<std::size_t>(y) * kPlaneWidth;
    std::uint32_t changed = 0;
    for (int x = 0; x < kPlaneWidth; ++x) {
      const std::uint32_t p = rgba_of(from[x]);
      changed |= p ^ row[x];
      row[x] = p;
    }
    if (changed != 0 || !shown_) {
      y0 = std::min(y0, y);
      y1 = y + 1;
    }
  }
  shown_ = true;
  if (y0 < y1) page_draw(rgba_.data() + static_cast<std::size_t>(y0) * kPlaneWidth, y0, y1);
}

std::optional<Key> WebHost::take_key(const Screen& screen, int wait_ms) {
  screen_ = &screen;
  int code = page_take_key();
  if (code != 0 || wait_ms <= 0) {
    keep_results();
    return key_of_page_code(code);
  }
  // The picture first: a write-back takes a moment.
  show_picture();
  mirror_.update(screen);
  show_question(screen);
  keep_results();
  code = page_take_key();
  if (code == 0) {
    const bool idle = polled_empty_ && screen.revision() == empty_poll_revision_;
    page_wait_for_key(idle ? std::max(wait_ms, kIdleWaitMs) : wait_ms);
    code = page_take_key();
  }
  polled_empty_ = code == 0;
  empty_poll_revision_ = screen.revision();
  return key_of_page_code(code);
}

void WebHost::show(const Screen& screen) {
  screen_ = &screen;
  show_picture();
  mirror_.update(screen);
  show_question(screen);
}

WebHost::Shown WebHost::question_of(const Screen& screen) {
  Shown shown{};
  const Question& q = screen.question();
  if (q.top < 1 || q.bottom > kTextRows || q.top > q.bottom || q.left < 1 || q.right > kTextCols ||
      q.left > q.right)
    return shown;
  // The block as far as it shows anything (or holds the caret): a blank
  // row or column would only make the rest smaller.
  const bool caret_in = screen.caret_row() >= q.top && screen.caret_row() <= q.bottom;
  int bottom = 0, right = 0;
  for (int r = q.top; r <= q.bottom; ++r)
    for (int c = q.left; c <= q.right; ++c)
      if (screen.cell(r, c).byte != ' ' || (screen.cell(r, c).attr & kTextReverse)) {
        bottom = r;
        right = std::max(right, c);
      }
  if (caret_in) {
    bottom = std::max(bottom, screen.caret_row());
    right = std::max(right, std::min(screen.caret_col(), q.right));
  }
  shown.return_only = q.return_only;
  if (bottom == 0) return shown;
  shown.top = q.top;
  shown.left = q.left;
  shown.bottom = bottom;
  shown.right = right;
  if (caret_in) {
    shown.caret_row = screen.caret_row();
    shown.caret_col = screen.caret_col();
  }
  return shown;
}

void WebHost::show_question(const Screen& screen) {
  const Shown shown = question_of(screen);
  if (question_shown_ && shown == question_) return;
  question_ = shown;
  question_shown_ = true;
  page_question(shown.top, shown.left, shown.bottom, shown.right, shown.caret_row, shown.caret_col,
                shown.return_only ? 1 : 0);
}

void WebHost::show_now() { show_picture(); }

void WebHost::flush_keys() { page_flush_keys(); }

void WebHost::wait_us(std::int64_t microseconds) {
  if (!options_.pauses || microseconds <= 0) return;
  show_picture();
  const double end = emscripten_get_now() + static_cast<double>(microseconds) / 1000;
  for (double left = end - emscripten_get_now(); left > 0; left = end - emscripten_get_now())
    page_sleep(left);
}

void WebHost::bell() { page_bell(); }

LocalTime WebHost::local_time() {
  if (options_.clock) return *options_.clock;
  return system_local_time();
}

void WebHost::prepare_results_file() {
  // Never truncates: an existing file, or anything else by that name, stays.
  struct stat st {};
  if (::lstat(kResultsFile, &st) == 0) return;
  const int fd = ::open(kResultsFile, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd >= 0) ::close(fd);
}

WebHost::FileStamp WebHost::stamp_of(const char* path) {
  struct stat st {};
  if (::stat(path, &st) != 0) return {};
  return {true, static_cast<std::int64_t>(st.st_size), st.st_mtim};
}

void WebHost::keep_results() {
  const FileStamp results = stamp_of(kResultsFile), run = stamp_of(page::kKeptRunKeys);
  if (keep_failed_ ? emscripten_get_now() - keep_failed_at_ < kKeepRetryMs
                   : results == kept_results_ && run == kept_run_)
    return;
  if (page_keep_results()) {
    kept_results_ = results;
    kept_run_ = run;
    keep_failed_ = false;
  } else {
    keep_failed_ = true;
    keep_failed_at_ = emscripten_get_now();
  }
}

void WebHost::wait_for_restart(int status) {
  keep_results();
  show_picture();
  if (screen_) mirror_.update(*screen_);
  page_flush_keys();
  question_shown_ = false;
  page_question(0, 0, 0, 0, 0, 0, 0);
  page_wait_for_restart(status);
  // The next game has a screen of its own.
  screen_ = nullptr;
  shown_ = false;
  composer_ = FrameComposer();
  mirror_.reset();
  polled_empty_ = false;
}

}  // namespace escort
