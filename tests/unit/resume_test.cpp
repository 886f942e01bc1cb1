#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fake_host.h"
#include "in_temp_dir.h"
#include "platform/common/key_script.h"
#include "platform/common/recording_host.h"
#include "platform/web/resume_host.h"
#include "records/results_file.h"
#include "screen/screen.h"
#include "shell/program_flow.h"

namespace escort {
namespace {

using testing::FakeHost;
using testing::InTempDir;
using testing::text_at;

class Resume : public InTempDir {};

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

}  // namespace
}  // namespace escort
