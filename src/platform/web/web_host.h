// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The browser's host: the picture on the page's canvas, keys from the page,
// pauses and key waits that hand the browser its turn (Asyncify), the beep
// through Web Audio, KIROKU.DAT in a folder that IndexedDB keeps. The page's
// side of it is web/page.js.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <vector>

#include "platform/web/text_mirror.h"
#include "screen/frame.h"
#include "screen/host.h"

namespace escort {

class WebHost : public Host {
 public:
  struct Options {
    std::optional<LocalTime> clock;  // the clock stands still at this time
    bool pauses = true;              // false: pauses take no time
  };

  explicit WebHost(Options options);

  void present(const Screen& screen) override;
  std::optional<Key> take_key(const Screen& screen, int wait_ms) override;
  void flush_keys() override;
  void wait_us(std::int64_t microseconds) override;
  void bell() override;
  LocalTime local_time() override;

  // False for a page given ?pauses=0.
  bool pauses() const { return options_.pauses; }

  // Makes the empty KIROKU.DAT of a first visit in the results folder.
  void prepare_results_file();
  // Puts the screen's picture and text on the page now, as before a key
  // wait (the watch, which takes no keys from the page).
  void show(const Screen& screen);
  // The picture alone of the screen presented last, as before a pause.
  void show_now();
  // After the program ended with this status: the page keeps the last
  // picture and offers to start again; returns when the player does.
  void wait_for_restart(int status);

 private:
  // Puts what changed since the last upload on the canvas. Called before
  // every wait, the only times the browser can show it.
  void show_picture();
  // The question the key wait asks, as the page shows it: the block trimmed
  // to what it shows, and the caret when it is in it.
  struct Shown {
    int top = 0, left = 0, bottom = 0, right = 0, caret_row = 0, caret_col = 0;
    bool return_only = false;
    bool operator==(const Shown&) const = default;
  };
  static Shown question_of(const Screen& screen);
  // Tells the page the wait's question when it is not the one it has.
  void show_question(const Screen& screen);
  // Writes the results folder back to IndexedDB when KIROKU.DAT or the kept
  // run changed since the last write-back, or when that failed and a while
  // has passed.
  void keep_results();

  Options options_;
  const Screen* screen_ = nullptr;
  std::uint64_t shown_revision_ = 0;
  bool shown_ = false;  // the canvas shows the frame of shown_revision_
  FrameComposer composer_;
  TextMirror mirror_;
  Shown question_{};
  bool question_shown_ = false;      // the page has question_
  std::vector<std::uint32_t> rgba_;  // the frame as the canvas takes it
  bool polled_empty_ = false;
  std::uint64_t empty_poll_revision_ = 0;

  // A file as last written back: size and modification time.
  struct FileStamp {
    bool exists = false;
    std::int64_t size = 0;
    std::timespec mtime{};
    bool operator==(const FileStamp& o) const {
      return exists == o.exists && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
             mtime.tv_nsec == o.mtime.tv_nsec;
    }
  };
  static FileStamp stamp_of(const char* path);
  FileStamp kept_results_, kept_run_;
  bool keep_failed_ = false;
  double keep_failed_at_ = 0;  // ms on the page's clock
};

}  // namespace escort
