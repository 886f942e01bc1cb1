// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "fake_host.h"
#include "in_temp_dir.h"
#include "platform/common/kept_run.h"
#include "platform/common/key_script.h"
#include "platform/common/recording_host.h"
#include "platform/common/replay_host.h"
#include "platform/common/resume_host.h"
#include "records/results_file.h"
#include "screen/screen.h"
#include "shell/program_flow.h"

namespace escort {
namespace {

using testing::FakeHost;
using testing::InTempDir;
using testing::text_at;

class Resume : public InTempDir {
 protected:
  // A kept run: run/build, run/KIROKU.DAT (the results it began from) and
  // run/keys; held, the results the page holds.
  static void keep(const std::string& start, const std::string& keys, const std::string& held) {
    std::filesystem::create_directory(page::kKeptRunDir);
    write_file(page::kKeptRunBuild, "B\n");
    write_file(page::kKeptRunResults, start);
    write_file(page::kKeptRunKeys, keys);
    write_file(kResultsFile, held);
  }
};

std::string screen_text(const Screen& s) {
  std::string out;
  for (int r = 1; r <= kTextRows; ++r) out += text_at(s, r) + "\n";
  return out;
}

// The game played into a battle and recorded, then the recording replayed
// on a page: the same screen, with none of the pauses and beeps that led
// there; a key typed on the page meanwhile comes after the replay.
TEST_F(Resume, AKeptRunComesBackToTheScreenItLeftWithoutPausesOrBeeps) {
  write_file(kResultsFile, "");
  FakeHost window;
  window.time = {12, 34, 56, 0};
  window.type("\r\r1\r\r\r\r");
  window.press(KeyCode::Right);
  window.type("\r\r");
  std::string left;
  {
    RecordingHost recording(window, create_recording_file("keys.txt"));
    Screen screen(recording);
    EXPECT_EQ(run_program(screen), 3);
    left = screen_text(screen);
  }
  ASSERT_GT(window.bells, 0);

  write_file(kResultsFile, "");
  FakeHost page;
  page.time = {1, 2, 3, 0};
  page.press(KeyCode::Up);
  std::int64_t handed_over = -1;
  int calls = 0;
  ResumeHost resume(page, parse_key_script(read_file("keys.txt")), [&](std::int64_t keys) {
    handed_over = keys;
    ++calls;
  });
  Screen screen(resume);
  EXPECT_EQ(run_program(screen), 3);
  EXPECT_EQ(screen_text(screen), left);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(handed_over, 10);
  EXPECT_EQ(page.waited_us, 0);
  EXPECT_EQ(page.bells, 0);
  EXPECT_FALSE(page.keys_left());
}

// A kept run is played again only from the results the page holds, or from
// the start of them; one that began from other results, or is larger than
// any the game leaves, is dropped and the results stay as they are.
TEST_F(Resume, AKeptRunNeverOutranksTheResults) {
  const std::string line = "1,100,10,0,0\r\n", other = "9,9,9,9,9\r\n";
  const struct {
    const char* what;
    std::string start, keys, held;
    KeptRun found;
  } cases[] = {
      {"the same results", line, "<RET>", line, KeptRun::Found},
      {"a battle stored since it began", line, "<RET>", line + line, KeptRun::Found},
      {"other results", other, "<RET>", line, KeptRun::ResultsChanged},
      {"results shorter than its start", line + line, "<RET>", line, KeptRun::ResultsChanged},
      {"keys beyond any run", line, std::string(kMaxKeptRunBytes + 1, '1'), line,
       KeptRun::Unreadable},
      {"another build's", other, "<RET>", line, KeptRun::OtherBuild},
      // Left at the title, before a battle stored elsewhere: no hand-over
      // would put that battle back.
      {"no keys", "", "", line, KeptRun::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    keep(c.start, c.keys, c.held);
    KeyScript script;
    EXPECT_EQ(
        take_kept_run(kKeptRunDir, c.found == KeptRun::OtherBuild ? "C" : "B", c.held, script),
        c.found);
    if (c.found == KeptRun::Found) {
      EXPECT_EQ(read_file(kResultsFile), c.start);
      EXPECT_EQ(script.steps.size(), 1u);
    } else {
      EXPECT_EQ(read_file(kResultsFile), c.held);
      EXPECT_FALSE(std::filesystem::exists(page::kKeptRunDir));
    }
  }
}

// Keys added to a kept run would store a battle never played: at the
// hand-over the results are not what the page held, so they are put back and
// the run goes no further. The run as it was left stores the same again.
TEST_F(Resume, AKeptRunThatStoresBattlesNeverPlayedIsRefused) {
  const std::string quit = "<RET><RET>1<RET><DOWN><DOWN><DOWN><DOWN><RET>";
  struct Refused {};
  for (const std::string& held : {std::string(""), std::string("1,100,10,0,0\r\n")}) {
    SCOPED_TRACE(held);
    keep("", quit, held);
    KeyScript script;
    ASSERT_EQ(take_kept_run(kKeptRunDir, "B", held, script), KeptRun::Found);
    FakeHost page;
    ResumeHost resume(page, std::move(script), [&held](std::int64_t) {
      if (!replay_kept_results(kKeptRunDir, held)) throw Refused{};
    });
    Screen screen(resume);
    if (held.empty()) {
      EXPECT_THROW(run_program(screen), Refused);
    } else {
      EXPECT_EQ(run_program(screen), 3);
    }
    EXPECT_EQ(read_file(kResultsFile), held);
  }
}

// The window keeps its run in a folder of its own, away from the results:
// begun there, for the player alone, taken up from there, and dropped
// whole. A link put in its place is never followed.
TEST_F(Resume, ARunIsKeptInAFolderOfItsOwn) {
  const std::string line = "1,100,10,0,0\r\n";
  std::filesystem::create_directory("state");
  const std::string dir = (std::filesystem::current_path() / "state/run").string();
  write_file(kResultsFile, line);
  const int fd = keep_run(dir, "B", false);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "<RET>", 5), 5);
  ::close(fd);
  EXPECT_EQ(std::filesystem::status(dir).permissions(), std::filesystem::perms::owner_all);
  for (const char* file : {"build", "KIROKU.DAT", "keys"})
    EXPECT_EQ(std::filesystem::status(dir + "/" + file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << file;
  EXPECT_EQ(read_file(dir + "/KIROKU.DAT"), line);
  EXPECT_FALSE(std::filesystem::exists(kKeptRunDir));

  // A battle stored since: the results go back to where the run began.
  write_file(kResultsFile, line + line);
  KeyScript script;
  ASSERT_EQ(take_kept_run(dir, "B", line + line, script), KeptRun::Found);
  EXPECT_EQ(script.steps.size(), 1u);
  EXPECT_EQ(read_file(kResultsFile), line);
  // Taken up, it goes on with the same start.
  ::close(keep_run(dir, "B", true));
  EXPECT_EQ(read_file(dir + "/KIROKU.DAT"), line);
  drop_kept_run(dir);
  EXPECT_FALSE(std::filesystem::exists(dir));

  write_file("elsewhere", "<RET>");
  for (const char* linked : {"keys", "KIROKU.DAT"}) {
    SCOPED_TRACE(linked);
    write_file(kResultsFile, line);
    ::close(keep_run(dir, "B", false));
    std::filesystem::remove(dir + "/" + linked);
    std::filesystem::create_symlink(std::filesystem::absolute("elsewhere"), dir + "/" + linked);
    EXPECT_EQ(take_kept_run(dir, "B", line, script), KeptRun::Unreadable);
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(read_file(kResultsFile), line);
    EXPECT_EQ(read_file("elsewhere"), "<RET>");
  }
}

// A take-up killed while it played the keys again (the results then those
// the run began from) puts the results it held back at the next start, and
// the run is taken up from them again; its hand-over ends that.
TEST_F(Resume, ATakeUpCutShortLosesNoResults) {
  const std::string line = "1,100,10,0,0\r\n", held = line + line;
  keep(line, "<RET>", held);
  KeyScript script;
  ASSERT_EQ(take_kept_run(kKeptRunDir, "B", results_held(kKeptRunDir), script), KeptRun::Found);
  ASSERT_EQ(read_file(kResultsFile), line);
  // Killed here: the next start.
  EXPECT_EQ(results_held(kKeptRunDir), held);
  EXPECT_EQ(read_file(kResultsFile), held);
  ASSERT_EQ(take_kept_run(kKeptRunDir, "B", held, script), KeptRun::Found);
  write_file(kResultsFile, held);  // the keys stored the same again
  EXPECT_TRUE(replay_kept_results(kKeptRunDir, held));
  write_file(kResultsFile, line + line + line);  // a battle played since
  EXPECT_EQ(results_held(kKeptRunDir), line + line + line);
  EXPECT_EQ(read_file(kResultsFile), line + line + line);
}

TEST(ResumeHostClock, TheKeptReadingsUntilTheHandOverThenThePages) {
  FakeHost page;
  page.time = {7, 8, 9, 10};
  bool handed_over = false;
  ResumeHost resume(page, parse_key_script("<clock:01:02:03>a<clock:04:05:06>"),
                    [&](std::int64_t) { handed_over = true; });
  Screen screen(resume);
  EXPECT_EQ(clock_string(resume.local_time()), "01:02:03");
  ASSERT_TRUE(resume.take_key(screen, 0));
  // Read after the last key, as the game did before it waited.
  EXPECT_EQ(clock_string(resume.local_time()), "04:05:06");
  EXPECT_FALSE(resume.take_key(screen, 0));
  EXPECT_TRUE(handed_over);
  EXPECT_FALSE(resume.replaying());
  EXPECT_EQ(resume.local_time().hundredths, 10);
}

TEST(ResumeHostClock, NothingKeptIsThePagesFromTheStart) {
  FakeHost page;
  page.time = {7, 8, 9, 10};
  page.type("x");
  bool called = false;
  ResumeHost resume(page, KeyScript{}, [&](std::int64_t) { called = true; });
  Screen screen(resume);
  EXPECT_FALSE(resume.replaying());
  EXPECT_EQ(resume.local_time().hour, 7);
  resume.bell();
  EXPECT_EQ(page.bells, 1);
  ASSERT_TRUE(resume.take_key(screen, 0));
  EXPECT_FALSE(called);
}

// Each wrapper changes a call or two; once its script is done (or from the
// start, for the recording), every call reaches the host it wraps.
TEST_F(Resume, EveryWrapperPassesOnWhatItDoesNotChange) {
  struct Gate : KeyboardGate {
    bool open = true;
    void close_keyboard() override { open = false; }
    void open_keyboard() override { open = true; }
    bool keyboard_open() const override { return open; }
    std::optional<ReplayControl> take_control(int) override { return std::nullopt; }
  } gate;
  struct Case {
    const char* what;
    std::function<std::unique_ptr<Host>(FakeHost&)> make;
  } cases[] = {
      {"recording",
       [](FakeHost& h) {
         return std::make_unique<RecordingHost>(h, create_recording_file("keys.txt"));
       }},
      {"replay",
       [&gate](FakeHost& h) { return std::make_unique<ReplayHost>(h, gate, KeyScript{}); }},
      {"resume",
       [](FakeHost& h) {
         return std::make_unique<ResumeHost>(h, parse_key_script("a"), [](std::int64_t) {});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("keys.txt");
    FakeHost inner;
    inner.time = {7, 8, 9, 0};
    std::unique_ptr<Host> host = c.make(inner);
    Screen screen(*host);
    // The script's one key, then the hand-over.
    while (host->take_key(screen, 0)) {
    }
    inner.type("z");
    std::optional<Key> k = host->take_key(screen, 0);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->ch, 'z');
    const int presents = inner.presents;
    host->present(screen);
    host->flush_keys();
    host->wait_us(5);
    host->wait_outside_us(7);
    host->bell();
    host->file_in_use(kResultsFile, true);
    host->result_not_stored(61);
    EXPECT_EQ(inner.presents, presents + 1);
    EXPECT_EQ(inner.flushes, 1);
    EXPECT_EQ(inner.waited_us, 12);
    EXPECT_EQ(inner.bells, 1);
    EXPECT_EQ(inner.in_use_notices.size(), 1u);
    EXPECT_EQ(inner.not_stored, 61);
    EXPECT_EQ(host->local_time().hour, 7);
  }
}

}  // namespace
}  // namespace escort
