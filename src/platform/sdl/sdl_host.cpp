// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/command_line.h"
#include "platform/common/page_contract.h"
#include "platform/common/system_clock.h"
#include "platform/sdl/ending_signals.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/window_icon.h"
#include "platform/sdl/window_loss.h"
#include "platform/sdl/window_size.h"
#include "screen/errors.h"
#include "screen/screen.h"

namespace escort {

namespace {

constexpr int kStartScale = 2;
// The desktop entry's name (packaging/escort.desktop.in).
constexpr const char* kTitle = "Escort";
constexpr auto kTitleFlash = std::chrono::milliseconds(1500);
constexpr const char* kPausedTitle =
    "escort: the replay is paused; Space goes on, . or Right gives one key";
// What Faster makes of the replay's pauses, by speed.
constexpr const char* kSpeedTitles[ReplayPace::kSpeeds] = {
    "escort: the replay's pauses take their whole time",
    "escort: the replay's pauses take a quarter of their time",
    "escort: the replay skips its pauses",
};
// Once a key poll finds nothing and the screen as it was at the last empty
// poll, the game is only waiting: wake up this seldom. A key or any window
// event still ends the wait at once.
constexpr int kIdleWaitMs = 50;
// The longest wait for an event in a pause, so that an ending signal is
// seen soon.
constexpr int kLongestEventWaitMs = 50;

// The bell, as the page has it (page_contract.h).
constexpr int kAudioRate = 22050;
using page::kBellGapMs;
using page::kBellHz;
using page::kBellMs;
constexpr std::int16_t kBellLevel = page::kBellLevel;
static_assert(page::kBellFullScale == 32768, "the level is of a 16-bit sample");
constexpr Uint32 kMaxQueuedBytes =
    kAudioRate * sizeof(std::int16_t) * page::kBellMostQueuedMs / 1000;

// Runs f with standard error pointed at /dev/null: the sound and window
// system libraries under SDL print their complaints there (no sound card, no
// Wayland), while SDL_GetError already says what failed.
template <class F>
auto with_stderr_quiet(F f) {
  int saved = dup(STDERR_FILENO);
  int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
  auto result = f();
  if (saved >= 0 && null_fd >= 0) dup2(saved, STDERR_FILENO);
  if (null_fd >= 0) close(null_fd);
  if (saved >= 0) close(saved);
  return result;
}

// The frame's texture, always scaled nearest-neighbour: the hint alone gives
// way to an SDL_RENDER_SCALE_QUALITY in the environment, which would blur it.
SDL_Texture* create_frame_texture(SDL_Renderer* renderer) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, kPlaneWidth, kPlaneHeight);
  if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return texture;
}

// The keys the game takes that are not text, by key code.
struct GameKey {
  SDL_Keycode sym;
  KeyCode code;
};
constexpr GameKey kGameKeys[] = {
    {SDLK_RETURN, KeyCode::Return},       {SDLK_KP_ENTER, KeyCode::Return},
    {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_UP, KeyCode::Up},
    {SDLK_DOWN, KeyCode::Down},           {SDLK_LEFT, KeyCode::Left},
    {SDLK_RIGHT, KeyCode::Right},
};

// The keypad's digits, by scan code so that they are digits whatever NumLock
// says. Their text, when it follows, is dropped (see SDL_TEXTINPUT).
struct KeypadDigit {
  SDL_Scancode scan;
  char digit;
};
constexpr KeypadDigit kKeypadDigits[] = {
    {SDL_SCANCODE_KP_0, '0'}, {SDL_SCANCODE_KP_1, '1'}, {SDL_SCANCODE_KP_2, '2'},
    {SDL_SCANCODE_KP_3, '3'}, {SDL_SCANCODE_KP_4, '4'}, {SDL_SCANCODE_KP_5, '5'},
    {SDL_SCANCODE_KP_6, '6'}, {SDL_SCANCODE_KP_7, '7'}, {SDL_SCANCODE_KP_8, '8'},
    {SDL_SCANCODE_KP_9, '9'},
};

// The icon the build cut from the destroyer picture. One that cannot be
// read leaves the window manager's own.
void set_window_icon(SDL_Window* window) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, kWindowIconPng, kWindowIconPngSize)) return;
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!read) return;
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

// The replay's controls by the character typed, as the page's watch has
// them; Right steps too (see SDL_KEYDOWN).
std::optional<ReplayControl> replay_control(char c) {
  switch (c) {
    case ' ':
    case 'p':
    case 'P':
      return ReplayControl::PauseOrGoOn;
    case '.':
      return ReplayControl::Step;
    case 'f':
    case 'F':
    case '+':
      return ReplayControl::Faster;
    default:
      return std::nullopt;
  }
}

std::optional<Key> game_key(SDL_Keycode sym, SDL_Scancode scan) {
  for (const GameKey& k : kGameKeys)
    if (k.sym == sym) return Key{k.code, 0};
  for (const KeypadDigit& k : kKeypadDigits)
    if (k.scan == scan) return Key{KeyCode::Char, k.digit};
  return std::nullopt;
}

// Why no window system took the window: the display named could not be
// reached, or none is named.
std::string no_display_reason() {
  const char* x = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  if (x && *x) return "cannot connect to display " + quote_text(x);
  if (wayland && *wayland) return "cannot connect to the Wayland display " + quote_text(wayland);
  return "no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

}  // namespace

void SdlEnd::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void SdlEnd::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
void SdlEnd::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
void SdlEnd::operator()(std::uint32_t audio_device) const { SDL_CloseAudioDevice(audio_device); }

SdlLibrary::SdlLibrary() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (with_stderr_quiet([] { return SDL_Init(SDL_INIT_VIDEO); }) != 0)
    throw std::runtime_error(SDL_GetError());
}

SdlLibrary::~SdlLibrary() { SDL_Quit(); }

// A failure below throws; what was made so far goes with its holder.
SdlHost::SdlHost(bool fullscreen) {
  // With no display SDL falls back to drawing into memory: a game nobody
  // can see or reach. Only when asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
    throw std::runtime_error(no_display_reason());
  window_.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 kPlaneWidth * kStartScale, kPlaneHeight * kStartScale,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) throw std::runtime_error(SDL_GetError());
  set_window_icon(window_);
  // Smaller, the picture would be shrunk by a fraction and lose glyph rows.
  SDL_SetWindowMinimumSize(window_, kPlaneWidth, kPlaneHeight);
  renderer_.reset(SDL_CreateRenderer(window_, -1, 0));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) throw std::runtime_error(SDL_GetError());
  texture_.reset(create_frame_texture(renderer_));
  if (!texture_) throw std::runtime_error(SDL_GetError());
  // Only now: a renderer on OpenGL makes the window anew.
  watch_window(window_);
  SDL_StartTextInput();
  start_fullscreen_ = fullscreen;
  // Black until the game shows its first picture. The sound device opens
  // only after that picture (see present).
  render();
}

SdlHost::~SdlHost() = default;

void SdlHost::open_audio() {
  audio_tried_ = true;
  SDL_AudioSpec want{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  audio_.reset(with_stderr_quiet([&]() -> SDL_AudioDeviceID {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!dev) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return dev;
  }));
  if (!audio_) return;
  const int tone_samples = kAudioRate * kBellMs / 1000;
  const int half_period = kAudioRate / (2 * kBellHz);
  tone_.assign(kAudioRate * (kBellMs + kBellGapMs) / 1000, 0);
  for (int i = 0; i < tone_samples; ++i)
    tone_[i] = (i / half_period) % 2 ? -kBellLevel : kBellLevel;
  SDL_PauseAudioDevice(audio_, 0);
}

void SdlHost::present(const Screen& screen) {
  screen_ = &screen;
  if (!composed_ || screen.revision() != shown_revision_) {
    SDL_UpdateTexture(texture_, nullptr, composer_.compose(screen), kPlaneWidth * sizeof(Argb));
    shown_revision_ = screen.revision();
    composed_ = true;
    needs_render_ = true;
  }
  if (needs_render_) render();
  // Opening the sound device can take a tenth of a second (no sound server
  // to answer): the first picture is on the screen before it.
  if (!audio_tried_) open_audio();
}

void SdlHost::refresh() {
  if (screen_)
    present(*screen_);
  else if (needs_render_)
    render();
}

// The picture fits the drawable the renderer has at this present, once SDL
// knows the window's real size (in full screen asked anew every time).
void SdlHost::render() {
  needs_render_ = false;
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) match_real_size();
  int dw = 0, dh = 0;
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  PictureRect r = fit_picture(dw, dh, kPlaneWidth, kPlaneHeight);
  if (r.w > 0 && r.h > 0) {
    SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);
}

std::optional<Key> SdlHost::take_key(const Screen& screen, int wait_ms) {
  if (keys_.empty()) {
    if (wait_ms > 0) {
      present(screen);
      const bool idle = polled_empty_ && screen.revision() == empty_poll_revision_;
      pump(idle ? std::max(wait_ms, kIdleWaitMs) : wait_ms);
      polled_empty_ = keys_.empty();
      empty_poll_revision_ = screen.revision();
    } else {
      pump(0);
    }
    if (needs_render_) refresh();
  }
  if (keys_.empty()) return std::nullopt;
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

void SdlHost::flush_keys() {
  pump(0);
  keys_.clear();
}

void SdlHost::wait_us(std::int64_t microseconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::microseconds(microseconds);
  for (;;) {
    pump(0);
    if (needs_render_) refresh();
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (left.count() <= 0) return;
    if (left.count() >= 1000)
      pump(static_cast<int>(std::min<std::int64_t>(left.count() / 1000, kLongestEventWaitMs)));
    else
      std::this_thread::sleep_for(left);
  }
}

void SdlHost::pump(int timeout_ms) {
  SDL_Event event;
  // A wait that ends with no event still puts a flashed title back.
  if (timeout_ms > 0 && SDL_WaitEventTimeout(&event, timeout_ms)) handle(event);
  while (SDL_PollEvent(&event)) handle(event);
  if (ending_signal() != 0 || window_loss() != WindowLoss::kNone) ask_to_end();
  if (title_until_ && std::chrono::steady_clock::now() >= *title_until_) {
    SDL_SetWindowTitle(window_, plain_title());
    title_until_.reset();
  }
}

void SdlHost::handle(const SDL_Event& event) {
  // The text of a keypad digit follows its key press at once, if it comes.
  const char keypad_text = keypad_text_;
  keypad_text_ = 0;
  const bool repeat = key_repeat_;
  key_repeat_ = false;
  switch (event.type) {
    case SDL_QUIT:
      ask_to_end();
      break;
    case SDL_SYSWMEVENT:
      note_window_event(event.syswm.msg);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          ask_to_end();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          hold_minimum_size(event.window.data1, event.window.data2);
          needs_render_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          needs_render_ = true;
          break;
      }
      // --fullscreen: as F11 does once the window shows, so that F11 comes
      // back to the start size.
      if (start_fullscreen_ && event.window.event == SDL_WINDOWEVENT_SHOWN) {
        start_fullscreen_ = false;
        toggle_fullscreen();
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The device lost its textures.
      texture_.reset(create_frame_texture(renderer_));
      if (!texture_) throw std::runtime_error(SDL_GetError());
      composed_ = false;
      needs_render_ = true;
      break;
    case SDL_TEXTINPUT:
      if (!keyboard_open_) {
        // Held down, only a step repeats.
        for (const char* p = event.text.text; *p; ++p)
          if (const std::optional<ReplayControl> control = replay_control(*p))
            if (!repeat || *control == ReplayControl::Step) controls_.push_back(*control);
        break;
      }
      for (const char* p = event.text.text; *p; ++p) {
        if (!is_key_char(*p)) continue;
        if (*p == keypad_text && p == event.text.text && p[1] == 0) continue;
        keys_.push_back({KeyCode::Char, *p});
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode sym = event.key.keysym.sym;
      const SDL_Scancode scan = event.key.keysym.scancode;
      const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
      key_repeat_ = event.key.repeat != 0;
      if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
        if (!event.key.repeat) toggle_fullscreen();
      } else if (sym == SDLK_F12) {
        if (!event.key.repeat) save_picture();
      } else if (!keyboard_open_) {
        if (sym == SDLK_ESCAPE) open_keyboard();
        if (sym == SDLK_RIGHT) controls_.push_back(ReplayControl::Step);
      } else if (const std::optional<Key> key = game_key(sym, scan)) {
        keys_.push_back(*key);
        if (key->code == KeyCode::Char) keypad_text_ = key->ch;
      }
      break;
    }
  }
}

void SdlHost::toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (full) {
    SDL_SetWindowFullscreen(window_, 0);
    // Without a window manager to restore it the window would keep the
    // size of the desktop.
    SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
  } else {
    SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  match_real_size();
  needs_render_ = true;
}

// SDL takes the sizes it asks the window system for as granted. Where one
// was not carried out (no window manager to make the window full screen, or
// one that refused a size), SDL would draw for a size the window does not
// have and only a corner of the picture showed. Full screen that did not
// come is left again; any other size SDL is told as it really is. Only the
// X server is asked: elsewhere SDL hears of every size the window takes.
void SdlHost::match_real_size() {
  const std::optional<WindowSize> real = real_window_size(window_);
  if (!real) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (real->w == w && real->h == h) return;
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) {
    SDL_SetWindowFullscreen(window_, 0);
    if (no_full_screen_.say_at(std::chrono::steady_clock::now()))
      flash_title("escort: no full screen here (the window manager did not make it)");
    SDL_GetWindowSize(window_, &w, &h);
    if (real->w == w && real->h == h) return;
  }
  SDL_SetWindowSize(window_, real->w, real->h);
  needs_render_ = true;
}

// A window manager keeps the window at its minimum size. Without one (or
// with one that pays it no heed) the window is asked back up to it. A small
// size that comes again straight after is left as it is, rather than the
// game and a window manager taking turns.
void SdlHost::hold_minimum_size(int w, int h) {
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) return;
  const std::pair size{w, h};
  if (w >= kPlaneWidth && h >= kPlaneHeight) {
    if (size != regrown_to_) shrunk_from_.reset();
    return;
  }
  if (size == shrunk_from_) return;
  shrunk_from_ = size;
  regrown_to_ = std::pair{std::max(w, kPlaneWidth), std::max(h, kPlaneHeight)};
  SDL_SetWindowSize(window_, regrown_to_->first, regrown_to_->second);
  match_real_size();
}

void SdlHost::save_picture() {
  // What the window shows: the last frame uploaded, black before the first.
  const std::vector<std::uint8_t> rgb =
      composed_ ? composer_.rgb() : std::vector<std::uint8_t>(kPlaneWidth * kPlaneHeight * 3, 0);
  const std::time_t now = std::time(nullptr);
  std::tm when{};
  localtime_r(&now, &when);
  const std::string folder = picture_folder_();
  std::string why;
  const std::optional<std::string> name =
      save_screenshot(folder, when, rgb.data(), kPlaneWidth, kPlaneHeight, &why);
  flash_title(name ? ("escort: saved " + folder + "/" + *name).c_str()
                   : ("escort: the picture was not saved: " + why).c_str());
}

void SdlHost::open_keyboard() {
  if (keyboard_open_) return;
  keyboard_open_ = true;
  controls_.clear();
  replay_paused_ = false;
  flash_title("escort: the keyboard has the game");
}

std::optional<ReplayControl> SdlHost::take_control(int wait_ms) {
  if (controls_.empty()) {
    pump(std::max(wait_ms, 0));
    if (needs_render_) refresh();
  }
  if (controls_.empty()) return std::nullopt;
  const ReplayControl control = controls_.front();
  controls_.pop_front();
  return control;
}

void SdlHost::pace_changed(const ReplayPace& pace) {
  if (pace.speed() != replay_speed_) {
    replay_speed_ = pace.speed();
    flash_title(kSpeedTitles[replay_speed_]);
  }
  if (pace.paused() != replay_paused_) {
    replay_paused_ = pace.paused();
    if (replay_paused_) {
      title_until_.reset();
      SDL_SetWindowTitle(window_, kPausedTitle);
    } else {
      flash_title("escort: the replay goes on");
    }
  }
}

const char* SdlHost::plain_title() const { return replay_paused_ ? kPausedTitle : kTitle; }

void SdlHost::ask_to_end() {
  if (ending_) return;
  ending_ = true;
  throw ProgramExit{0};
}

void SdlHost::file_in_use(std::string_view name, bool in_use) {
  title_until_.reset();
  const std::string busy =
      "escort: " + std::string(name) + " is in use by another program; waiting for it";
  SDL_SetWindowTitle(window_, in_use ? busy.c_str() : plain_title());
}

void SdlHost::result_not_stored(int number) {
  std::fprintf(stderr, "escort: the battle's result was not stored (error %d)\n", number);
}

void SdlHost::flash_title(const char* text) {
  SDL_SetWindowTitle(window_, text);
  title_until_ = std::chrono::steady_clock::now() + kTitleFlash;
}

void SdlHost::bell() {
  if (!audio_tried_) open_audio();
  if (!audio_ || SDL_GetQueuedAudioSize(audio_) > kMaxQueuedBytes) return;
  SDL_QueueAudio(audio_, tone_.data(), static_cast<Uint32>(tone_.size() * sizeof(std::int16_t)));
}

LocalTime SdlHost::local_time() { return system_local_time(); }

}  // namespace escort
