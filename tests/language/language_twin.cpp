// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The English changes nothing but the words. language_twin takes
// escort-headless's arguments and runs the key script twice in this process:
// in Japanese in the current directory, exactly as escort-headless would
// (snapshots, KIROKU.DAT, the exit line), and in English in a copy of the
// directory. At every moment the game waits (each key it takes, each pause,
// each beep, each reading of the clock) both runs must show the same pixel
// plane, the same text colours in every cell, the same cursor and the same
// random state; at the end the same exit status, keys, beeps, pause counts
// and KIROKU.DAT bytes. The English run must never show a kana, kanji or
// full-width letter. A difference goes to standard error with status 5, so
// the random play soak, which runs this in place of escort-headless, fails
// on it.
//
// usage: language_twin [--keys FILE] [--clock HH:MM:SS] [--snap-dir DIR]
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/common/key_script.h"
#include "platform/headless/headless_host.h"
#include "screen/screen.h"
#include "screen/translation.h"
#include "shell/program_flow.h"

namespace escort {
namespace {

constexpr int kDifferent = 5;

std::uint64_t hash_bytes(const std::uint8_t* p, std::size_t n) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x100000001B3ull;
    h ^= h >> 29;
  }
  for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
  return h;
}

// What both runs must share at one moment the game waits.
struct Moment {
  char what = 0;  // 'k' key, 'p' pause, 'w' its wait, 'b' beep, 'c' clock
  std::int64_t pause_us = 0;
  std::uint64_t plane = 0, colours = 0;
  int row = 0, col = 0, text_colour = 0;
  std::uint32_t random = 0;

  bool operator==(const Moment&) const = default;
};

// The headless host, watched: every wait is recorded before it is passed on.
class WatchedHost : public Host {
 public:
  WatchedHost(HeadlessHost& host, bool english) : host_(host), english_(english) {}
  void watch(const Screen& screen) { screen_ = &screen; }

  void present(const Screen& s) override { host_.present(s); }
  std::optional<Key> take_key(const Screen& s, int wait_ms) override {
    record('k', 0);
    return host_.take_key(s, wait_ms);
  }
  void flush_keys() override { host_.flush_keys(); }
  void begin_pause(const Screen& s) override {
    record('p', 0);
    host_.begin_pause(s);
  }
  void wait_us(std::int64_t us) override {
    record('w', us);
    host_.wait_us(us);
  }
  void bell() override {
    record('b', 0);
    host_.bell();
  }
  LocalTime local_time() override {
    record('c', 0);
    return host_.local_time();
  }

  const std::vector<Moment>& moments() const { return moments_; }
  const std::string& japanese_seen() const { return japanese_seen_; }

 private:
  void record(char what, std::int64_t us) {
    const Screen& s = *screen_;
    if (s.revision() != seen_revision_ || moments_.empty()) {
      seen_revision_ = s.revision();
      plane_ = hash_bytes(s.plane(), static_cast<std::size_t>(kPlaneWidth) * kPlaneHeight);
      std::uint8_t colours[kTextRows * kTextCols];
      for (int r = 1; r <= kTextRows; ++r)
        for (int c = 1; c <= kTextCols; ++c)
          colours[(r - 1) * kTextCols + c - 1] = s.cell(r, c).attr;
      colours_ = hash_bytes(colours, sizeof colours);
      if (english_ && japanese_seen_.empty()) check_english(s);
    }
    moments_.push_back(Moment{what, us, plane_, colours_, s.cursor_row(), s.cursor_col(),
                              s.text_color(), s.random_state()});
  }

  // Only ASCII and the symbols of the JIS symbol rows (lead byte 0x81).
  void check_english(const Screen& s) {
    for (int r = 1; r <= kTextRows; ++r)
      for (int c = 1; c <= kTextCols; ++c) {
        const Cell& cell = s.cell(r, c);
        bool ok = cell.kind == CellKind::Orphan || cell.byte < 0x80 ||
                  (cell.kind == CellKind::Lead && cell.byte == 0x81) ||
                  cell.kind == CellKind::Trail;
        if (ok) continue;
        japanese_seen_ = "moment " + std::to_string(moments_.size()) + ", row " +
                         std::to_string(r) + ", column " + std::to_string(c);
        return;
      }
  }

  HeadlessHost& host_;
  const bool english_;
  const Screen* screen_ = nullptr;
  std::vector<Moment> moments_;
  std::uint64_t seen_revision_ = 0, plane_ = 0, colours_ = 0;
  std::string japanese_seen_;
};

struct Run {
  int status = 0;
  std::int64_t keys = 0, beeps = 0, pause_counts = 0;
  std::vector<Moment> moments;
  std::string japanese_seen;
  std::optional<std::string> kiroku;
};

std::optional<std::string> read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One run of the game in the current directory, as escort-headless runs it.
Run run_game(const KeyScript& script, LocalTime clock, const std::filesystem::path& snap_dir,
             Language language) {
  HeadlessHost headless(script, clock, snap_dir);
  WatchedHost host(headless, language == Language::English);
  Screen screen(host);
  host.watch(screen);
  screen.set_translation(translation_for(language));
  Run run;
  run.status = run_program(screen);
  headless.finish(screen);
  run.keys = headless.keys_taken();
  run.beeps = screen.stats().beeps;
  run.pause_counts = screen.stats().pause_counts;
  run.moments = host.moments();
  run.japanese_seen = host.japanese_seen();
  run.kiroku = read_file("KIROKU.DAT");
  return run;
}

std::string describe(const Moment& m) {
  std::ostringstream out;
  out << "'" << m.what << "' pause_us=" << m.pause_us << " plane=" << std::hex << m.plane
      << " colours=" << m.colours << std::dec << " cursor=" << m.row << "," << m.col
      << " colour=" << m.text_colour << " random=" << m.random;
  return out.str();
}

// The differences between the two runs, one line each.
std::vector<std::string> compare(const Run& ja, const Run& en) {
  std::vector<std::string> diffs;
  if (ja.status != en.status || ja.keys != en.keys || ja.beeps != en.beeps ||
      ja.pause_counts != en.pause_counts)
    diffs.push_back("the ends differ: ja exit=" + std::to_string(ja.status) +
                    " keys=" + std::to_string(ja.keys) + " beeps=" + std::to_string(ja.beeps) +
                    " pause_counts=" + std::to_string(ja.pause_counts) +
                    ", en exit=" + std::to_string(en.status) + " keys=" + std::to_string(en.keys) +
                    " beeps=" + std::to_string(en.beeps) +
                    " pause_counts=" + std::to_string(en.pause_counts));
  if (ja.kiroku != en.kiroku) diffs.push_back("KIROKU.DAT differs");
  std::size_t n = std::min(ja.moments.size(), en.moments.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (ja.moments[i] == en.moments[i]) continue;
    diffs.push_back("moment " + std::to_string(i) + " differs: ja " + describe(ja.moments[i]) +
                    "; en " + describe(en.moments[i]));
    break;
  }
  if (ja.moments.size() != en.moments.size())
    diffs.push_back("ja waited " + std::to_string(ja.moments.size()) + " times, en " +
                    std::to_string(en.moments.size()));
  if (!en.japanese_seen.empty())
    diffs.push_back("the English screen shows Japanese at " + en.japanese_seen);
  return diffs;
}

int usage(const std::string& problem) {
  std::fprintf(stderr,
               "language_twin: %s\n"
               "usage: language_twin [--keys FILE] [--clock HH:MM:SS] [--snap-dir DIR]\n",
               problem.c_str());
  return 2;
}

int twin_main(int argc, char** argv) {
  std::optional<std::string> keys_file;
  std::string clock_text = "00:00:00";
  std::filesystem::path snap_dir = ".";
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string arg = argv[i], value = argv[i + 1];
    if (arg == "--keys")
      keys_file = value;
    else if (arg == "--clock")
      clock_text = value;
    else if (arg == "--snap-dir")
      snap_dir = value;
    else
      return usage("unknown argument \"" + arg + "\"");
  }
  if (argc % 2 == 0) return usage("an argument without its value");
  LocalTime clock;
  if (!parse_clock(clock_text, clock)) return usage("--clock wants HH:MM:SS");
  std::string text;
  if (keys_file) {
    std::optional<std::string> t = read_file(*keys_file);
    if (!t) return usage("cannot read " + *keys_file);
    text = *t;
  } else {
    std::ostringstream all;
    all << std::cin.rdbuf();
    text = all.str();
  }
  KeyScript script;
  try {
    script = parse_key_script(text);
  } catch (const KeyScriptError& e) {
    return usage(e.what());
  }
  std::filesystem::create_directories(snap_dir);

  // The English run first, in a copy of the directory as it is now.
  const std::filesystem::path home = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "escort-twin-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return usage("cannot make a temporary directory");
  const std::filesystem::path copy = pattern;
  std::filesystem::create_directories(copy / "snaps");
  std::optional<std::string> kiroku = read_file("KIROKU.DAT");
  if (kiroku) std::ofstream(copy / "KIROKU.DAT", std::ios::binary) << *kiroku;
  std::filesystem::current_path(copy);
  Run en = run_game(script, clock, copy / "snaps", Language::English);
  std::filesystem::current_path(home);
  std::filesystem::remove_all(copy);
  Run ja = run_game(script, clock, snap_dir, Language::Japanese);

  std::printf("exit=%d keys=%lld beeps=%lld pause_counts=%lld\n", ja.status,
              static_cast<long long>(ja.keys), static_cast<long long>(ja.beeps),
              static_cast<long long>(ja.pause_counts));
  std::vector<std::string> diffs = compare(ja, en);
  for (const std::string& d : diffs) std::fprintf(stderr, "language_twin: %s\n", d.c_str());
  return diffs.empty() ? ja.status : kDifferent;
}

}  // namespace
}  // namespace escort

int main(int argc, char** argv) {
  try {
    return escort::twin_main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "language_twin: %s\n", e.what());
    return 4;
  }
}
