// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The windowed host: an SDL window that shows the 640 x 400 picture scaled
// up, reads the keyboard, beeps through SDL audio and reads the local clock.
// SDL itself stays in sdl_host.cpp; this header only names its types.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/picture_fit.h"
#include "platform/common/replay_host.h"
#include "platform/sdl/burst_notice.h"
#include "screen/frame.h"
#include "screen/host.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace escort {

// Ends one SDL object: a window, renderer, texture or audio device.
struct SdlEnd {
  void operator()(SDL_Window* window) const;
  void operator()(SDL_Renderer* renderer) const;
  void operator()(SDL_Texture* texture) const;
  void operator()(std::uint32_t audio_device) const;
};

// Owns one SDL object (nullptr or 0: none) and ends it when it goes. It
// stands for the object where an SDL call takes one.
template <class Handle>
class SdlOwned {
 public:
  SdlOwned() = default;
  ~SdlOwned() { reset(); }
  SdlOwned(const SdlOwned&) = delete;
  SdlOwned& operator=(const SdlOwned&) = delete;

  void reset(Handle handle = Handle{}) {
    if (handle_ != Handle{}) SdlEnd{}(handle_);
    handle_ = handle;
  }
  operator Handle() const { return handle_; }

 private:
  Handle handle_{};
};

// SDL itself, for the window's video: SDL_Init when made (throws
// std::runtime_error with SDL's reason), SDL_Quit when it goes.
class SdlLibrary {
 public:
  SdlLibrary();
  ~SdlLibrary();
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
};

class SdlHost : public Host, public KeyboardGate {
 public:
  // Opens the window, in full screen if asked; throws std::runtime_error
  // with SDL's reason if it cannot.
  explicit SdlHost(bool fullscreen = false);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void present(const Screen& screen) override;
  std::optional<Key> take_key(const Screen& screen, int wait_ms) override;
  void flush_keys() override;
  void wait_us(std::int64_t microseconds) override;
  void bell() override;
  LocalTime local_time() override;
  void wait_outside_us(std::int64_t microseconds) override { wait_us(microseconds); }
  // In the title for as long as the game waits.
  void file_in_use(std::string_view name, bool in_use) override;
  void result_not_stored(int number) override;

  // The text in the window's title for a moment.
  void show_notice(const std::string& text) { flash_title(text.c_str()); }
  // Whether the game was asked to end from outside: the window closed or
  // lost, an ending signal. The run did not end then; it can be taken up.
  bool asked_to_end() const { return ending_; }

  // While a replay runs: typed keys are dropped, Esc opens the gate again;
  // Space or P, . or Right, F or + are the replay's controls.
  void close_keyboard() override { keyboard_open_ = false; }
  void open_keyboard() override;
  bool keyboard_open() const override { return keyboard_open_; }
  std::optional<ReplayControl> take_control(int wait_ms) override;
  // The title says while the replay is paused, and for a moment its speed.
  void pace_changed(const ReplayPace& pace) override;

  // Where F12 saves pictures (the current directory unless told): asked
  // at each press, so that nothing is read for it until a picture is saved.
  void set_picture_folder(std::function<std::string()> folder) {
    picture_folder_ = std::move(folder);
  }

 private:
  // Opens the sound device once, on the first picture or the first beep.
  void open_audio();
  // Handles every event that is waiting; with timeout_ms > 0 first waits up
  // to that long for one to arrive.
  void pump(int timeout_ms);
  void handle(const SDL_Event& event);
  void toggle_fullscreen();
  // Brings a window shrunk below the picture's size back up to it.
  void hold_minimum_size(int w, int h);
  // Where SDL assumes a size that the window system did not give the
  // window, gives SDL the real one.
  void match_real_size();
  // F12: the picture the window shows, unscaled, as a PNG in the picture
  // folder. The game never hears of it; the title names the file for a moment.
  void save_picture();
  void flash_title(const char* text);
  // The title when nothing is flashed.
  const char* plain_title() const;
  // The close button or an ending signal: the game is asked to end, once;
  // what it still does on the way out (storing a decided battle) goes on.
  void ask_to_end();
  // Shows what was last uploaded, or composes anew when the screen changed.
  void refresh();
  void render();

  // Ended in the reverse order, SDL itself last.
  SdlLibrary sdl_;
  SdlOwned<SDL_Window*> window_;
  SdlOwned<SDL_Renderer*> renderer_;
  SdlOwned<SDL_Texture*> texture_;
  int windowed_w_ = 0, windowed_h_ = 0;  // the size to go back to from full screen
  // The last size below the minimum that the window was brought up from,
  // and the size it was asked for then.
  std::optional<std::pair<int, int>> shrunk_from_, regrown_to_;
  bool start_fullscreen_ = false;
  bool audio_tried_ = false;       // open_audio has run
  SdlOwned<std::uint32_t> audio_;  // none: the bell is silent
  std::vector<std::int16_t> tone_;

  bool ending_ = false;
  std::deque<Key> keys_;
  bool keyboard_open_ = true;
  std::deque<ReplayControl> controls_;
  // The pace last shown in the title.
  bool replay_paused_ = false;
  int replay_speed_ = 0;
  // The key press just handled was the keyboard's repeat: the text that
  // follows it is too.
  bool key_repeat_ = false;
  // A keypad digit already queued from its key press; its text event is
  // dropped so the digit does not arrive twice.
  char keypad_text_ = 0;

  const Screen* screen_ = nullptr;
  std::uint64_t shown_revision_ = 0;
  FrameComposer composer_;
  bool composed_ = false;  // the texture holds the frame of shown_revision_
  bool needs_render_ = false;
  // The last key poll that waited found no key, at this screen revision.
  bool polled_empty_ = false;
  std::uint64_t empty_poll_revision_ = 0;
  // When a flashed title goes back to the plain one.
  std::optional<std::chrono::steady_clock::time_point> title_until_;
  BurstNotice no_full_screen_;
  std::function<std::string()> picture_folder_ = [] { return std::string("."); };
};

}  // namespace escort
