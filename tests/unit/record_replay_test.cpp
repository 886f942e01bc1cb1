// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fake_host.h"
#include "in_temp_dir.h"
#include "platform/common/key_script.h"
#include "platform/common/recording_host.h"
#include "platform/common/replay_host.h"
#include "screen/screen.h"

namespace escort {
namespace {

using testing::FakeHost;
using testing::TempDir;

std::string file_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The keys and clock settings of a script in a short form: keys as their
// tokens, clock settings as {HH:MM:SS}.
std::string steps_of(const std::string& script_text) {
  KeyScript script = parse_key_script(script_text);
  std::string out;
  std::size_t clock = 0;
  for (const ScriptStep& s : script.steps) {
    if (s.kind == StepKind::Clock) {
      out += '{';
      out += clock_string(script.clocks[clock++]);
      out += '}';
    }
    if (s.kind == StepKind::Key) out += key_token(s.key);
  }
  return out;
}

class RecordingTest : public ::testing::Test {
 protected:
  TempDir tmp{"escort-record"};
  std::filesystem::path file = tmp.path() / "battle.txt";
};

TEST_F(RecordingTest, KeysTakenAndClockReadingsAsAScriptThatReadsTheSame) {
  FakeHost window;
  {
    RecordingHost host(window, create_recording_file(file.string()));
    Screen screen(host);
    window.type("1<# \r#");
    window.press(KeyCode::Up);
    window.type("\b");
    window.time = {12, 34, 56, 49};
    for (int i = 0; i < 6; ++i) ASSERT_FALSE(screen.inkey().empty());
    // Read the clock between two keys.
    EXPECT_EQ(screen.clock_text(), "12:34:56");
    for (int i = 0; i < 2; ++i) ASSERT_FALSE(screen.inkey().empty());
    // An empty poll is no key.
    EXPECT_EQ(screen.inkey(), "");
    // Rounded up, as the game rounds, across midnight.
    window.time = {23, 59, 59, 50};
    EXPECT_EQ(screen.clock_text(), "00:00:00");
  }
  const std::string text = file_text(file);
  EXPECT_EQ(text.substr(text.find('\n') + 1),
            "1<LT>#<SP><RET>\n\t#<clock:12:34:56><UP><BS><clock:00:00:00>");
  EXPECT_EQ(text.front(), '#');
  // The '#' that opens a line is a key, not a comment.
  EXPECT_EQ(steps_of(text), "1<LT>#<SP><RET>#{12:34:56}<UP><BS>{00:00:00}");
}

TEST_F(RecordingTest, EachKeyIsInTheFileAsSoonAsItIsTaken) {
  FakeHost window;
  RecordingHost host(window, create_recording_file(file.string()));
  Screen screen(host);
  window.type("7\r");
  screen.inkey();
  EXPECT_EQ(steps_of(file_text(file)), "7");
  screen.inkey();
  EXPECT_EQ(steps_of(file_text(file)), "7<RET>");
}

// A disk that fills up while the game records (here a file size limit): the
// token that no longer fits whole is taken back, the recording stops there
// and says why, once; the game goes on and the file replays to that key.
TEST_F(RecordingTest, AFullDiskEndsTheRecordingOnAWholeKey) {
  pid_t pid = fork();
  if (pid < 0) GTEST_SKIP() << "no second process here";
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    FakeHost window;
    int stops = 0;
    std::string why;
    {
      RecordingHost host(window, create_recording_file(file.string()), [&](const std::string& w) {
        ++stops;
        why = w;
      });
      Screen screen(host);
      window.type(std::string(1010, '<'));
      for (int i = 0; i < 1010; ++i)
        if (screen.inkey() != "<") _exit(4);
    }
    _exit(stops == 1 && why == std::strerror(EFBIG) ? 0 : 5);
  }
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
  const std::string text = file_text(file);
  EXPECT_LE(text.size(), 4096u);
  EXPECT_EQ(text.substr(text.size() - 4), "<LT>");
  KeyScript script = parse_key_script(text);
  EXPECT_FALSE(script.cut);
  EXPECT_EQ(script.steps.size(), (text.size() - text.find('\n') - 1) / 4);
  EXPECT_GT(script.steps.size(), 1000u);
}

TEST_F(RecordingTest, NeverThroughAnExistingFileOrLink) {
  std::ofstream(tmp.path() / "taken.txt") << "someone's";
  std::filesystem::create_symlink(tmp.path() / "taken.txt", tmp.path() / "link.txt");
  std::filesystem::create_symlink(tmp.path() / "nowhere.txt", tmp.path() / "dangling.txt");
  for (const char* name : {"taken.txt", "link.txt", "dangling.txt", "no-dir/x.txt", ""}) {
    EXPECT_THROW(create_recording_file((tmp.path() / name).string()), RecordingError) << name;
  }
  EXPECT_EQ(file_text(tmp.path() / "taken.txt"), "someone's");
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "nowhere.txt"));
  try {
    create_recording_file((tmp.path() / "taken.txt").string());
  } catch (const RecordingError& e) {
    EXPECT_NE(std::string(e.what()).find("exists already"), std::string::npos) << e.what();
  }

  int fd = create_recording_file(file.string());
  ASSERT_GE(fd, 0);
  struct stat st {};
  ASSERT_EQ(fstat(fd, &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_size, 0);
  close(fd);
}

// A window for the replay: keys typed reach the queue only while the gate
// is open; Esc opens it. The replay's controls come from a list; when the
// replay is held with none left, on_held plays the player, who may press
// some (held_at notes the time waited then).
class FakeWindow : public FakeHost, public KeyboardGate {
 public:
  void close_keyboard() override { open_ = false; }
  void open_keyboard() override { open_ = true; }
  bool keyboard_open() const override { return open_; }
  std::optional<ReplayControl> take_control(int wait_ms) override {
    if (controls.empty() && wait_ms > 0) {
      held_at.push_back(waited_us);
      if (on_held) on_held(*this);
      if (controls.empty() && !open_ && held_at.size() > 1000) throw ProgramExit{3};
    }
    if (controls.empty()) return std::nullopt;
    const ReplayControl control = controls.front();
    controls.pop_front();
    return control;
  }
  void wait_us(std::int64_t us) override {
    FakeHost::wait_us(us);
    if (on_wait) on_wait(*this);
  }
  void typed(const std::string& keys) {
    if (open_) type(keys);
  }
  void escape() { open_ = true; }

  std::deque<ReplayControl> controls;
  std::function<void(FakeWindow&)> on_held, on_wait;
  std::vector<std::int64_t> held_at;

 private:
  bool open_ = true;
};

ReplayPace pace_after(std::initializer_list<ReplayControl> controls) {
  ReplayPace pace;
  for (ReplayControl c : controls) pace.apply(c);
  return pace;
}

TEST(ReplayPace, FasterGoesFromWholePausesToAQuarterToNoneAndRoundAgain) {
  constexpr ReplayControl F = ReplayControl::Faster;
  const struct {
    ReplayPace pace;
    std::int64_t pause_us;
  } cases[] = {
      {pace_after({}), 1000},
      {pace_after({F}), 250},
      {pace_after({F, F}), 0},
      {pace_after({F, F, F}), 1000},
      {pace_after({ReplayControl::PauseOrGoOn, F}), 250},
  };
  for (const auto& c : cases) EXPECT_EQ(c.pace.pause_us(1000), c.pause_us);
}

TEST(ReplayPace, WhilePausedEachStepLetsOneKeyGo) {
  ReplayPace pace;
  // A step while the replay goes is nothing, not a key held in store.
  pace.apply(ReplayControl::Step);
  EXPECT_TRUE(pace.let_key_go());
  pace.apply(ReplayControl::PauseOrGoOn);
  EXPECT_FALSE(pace.let_key_go());
  EXPECT_FALSE(pace.pauses_run());
  pace.apply(ReplayControl::Step);
  pace.apply(ReplayControl::Step);
  EXPECT_TRUE(pace.let_key_go());
  EXPECT_TRUE(pace.pauses_run());
  EXPECT_TRUE(pace.let_key_go());
  EXPECT_FALSE(pace.let_key_go());
  EXPECT_FALSE(pace.pauses_run());
  // Going on and pausing again drops steps not taken.
  pace.apply(ReplayControl::Step);
  pace.apply(ReplayControl::PauseOrGoOn);
  pace.apply(ReplayControl::PauseOrGoOn);
  EXPECT_FALSE(pace.let_key_go());
}

TEST(Replay, ScriptKeysInsteadOfTypedOnesThenTheKeyboard) {
  FakeWindow window;
  window.time = {8, 0, 0, 0};
  ReplayHost host(window, window, parse_key_script("<snap:a>1<clock:00:00:17>2\n3"));
  Screen screen(host);
  EXPECT_FALSE(window.keyboard_open());
  EXPECT_EQ(screen.clock_text(), "00:00:00");
  window.typed("x");
  EXPECT_EQ(screen.inkey(), "1");
  EXPECT_EQ(screen.clock_text(), "00:00:17");
  EXPECT_EQ(screen.inkey(), "2");
  // The pauses are the window's, in real time.
  screen.pause(10, 1);
  EXPECT_EQ(window.waited_us, 100);
  EXPECT_EQ(screen.inkey(), "3");
  EXPECT_TRUE(host.replaying());
  // Used up: the keyboard's keys and the real clock.
  EXPECT_EQ(screen.inkey(), "");
  EXPECT_FALSE(host.replaying());
  EXPECT_TRUE(window.keyboard_open());
  window.typed("y");
  EXPECT_EQ(screen.inkey(), "y");
  EXPECT_EQ(screen.clock_text(), "08:00:00");
}

TEST(Replay, EscHandsTheGameToTheKeyboardAtOnce) {
  FakeWindow window;
  window.time = {8, 0, 5, 0};
  ReplayHost host(window, window, parse_key_script("<clock:00:00:17>123"));
  Screen screen(host);
  EXPECT_EQ(screen.inkey(), "1");
  window.escape();
  EXPECT_EQ(screen.clock_text(), "08:00:05");
  window.typed("9");
  EXPECT_EQ(screen.inkey(), "9");
  EXPECT_FALSE(host.replaying());
  EXPECT_EQ(screen.inkey(), "");
}

TEST(Replay, PausedTheGameWaitsForItsKeyUntilAStepOrGoingOn) {
  FakeWindow window;
  ReplayHost host(window, window, parse_key_script("123"));
  Screen screen(host);
  EXPECT_EQ(screen.inkey(), "1");
  window.controls.push_back(ReplayControl::PauseOrGoOn);
  window.on_held = [](FakeWindow& w) {
    w.controls.push_back(w.held_at.size() == 1 ? ReplayControl::Step : ReplayControl::PauseOrGoOn);
  };
  EXPECT_EQ(screen.inkey(), "2");
  EXPECT_EQ(window.held_at.size(), 1u);
  EXPECT_EQ(screen.inkey(), "3");
  EXPECT_EQ(window.held_at.size(), 2u);
}

TEST(Replay, EscWhilePausedHandsTheGameOver) {
  FakeWindow window;
  ReplayHost host(window, window, parse_key_script("123"));
  Screen screen(host);
  window.controls.push_back(ReplayControl::PauseOrGoOn);
  window.on_held = [](FakeWindow& w) {
    w.escape();
    w.typed("9");
  };
  EXPECT_EQ(screen.inkey(), "9");
  EXPECT_FALSE(host.replaying());
}

TEST(Replay, PausesTakeTheShareOfTheSpeedUntilTheKeyboardHasTheGame) {
  for (const auto& [faster, waited] : {std::pair{0, 100'000}, {1, 25'000}, {2, 0}, {3, 100'000}}) {
    FakeWindow window;
    ReplayHost host(window, window, parse_key_script("12"));
    Screen screen(host);
    for (int i = 0; i < faster; ++i) window.controls.push_back(ReplayControl::Faster);
    screen.pause(10, 1000);
    EXPECT_EQ(window.waited_us, waited) << faster << " times faster";
    window.escape();
    window.waited_us = 0;
    screen.pause(10, 1000);
    EXPECT_EQ(window.waited_us, 100'000) << "after Esc, " << faster << " times faster";
  }
}

// Paused in the middle of a pause: its rest waits; a step runs it out, then
// lets one key go and no more.
TEST(Replay, PausedInAPauseHoldsItsRestUntilAStep) {
  FakeWindow window;
  ReplayHost host(window, window, parse_key_script("12"));
  Screen screen(host);
  window.on_wait = [](FakeWindow& w) {
    if (w.waited_us == 50'000 && w.held_at.empty())
      w.controls.push_back(ReplayControl::PauseOrGoOn);
  };
  window.on_held = [](FakeWindow& w) {
    w.controls.push_back(w.held_at.size() == 1 ? ReplayControl::Step : ReplayControl::PauseOrGoOn);
  };
  screen.pause(10, 1000);
  EXPECT_EQ(window.held_at, std::vector<std::int64_t>{50'000});
  EXPECT_EQ(window.waited_us, 100'000);
  EXPECT_EQ(screen.inkey(), "1");
  EXPECT_EQ(window.held_at.size(), 1u);
  EXPECT_EQ(screen.inkey(), "2");
  EXPECT_EQ(window.held_at.size(), 2u);
}

}  // namespace
}  // namespace escort
