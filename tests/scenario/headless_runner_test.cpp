// The runner's contract as a player's sessions meet it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/png_writer.h"
#include "scenario.h"

namespace escort::testing {
namespace {

void expect_snapshot_shapes(const Scenario& s, const std::string& name) {
  std::vector<std::string> text = s.text(name);
  EXPECT_EQ(text.size(), 25u);
  std::vector<std::string> attr = s.attr(name);
  ASSERT_EQ(attr.size(), 25u);
  for (const std::string& line : attr) {
    EXPECT_EQ(line.size(), 80u);
    EXPECT_EQ(line.find_first_not_of("0123456789abcdefghijklmnopqrstuv"), std::string::npos);
  }
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(read_png_rgb(s.png_path(name).string(), rgb, w, h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 400);
}

TEST(HeadlessRunner, EmptyScriptEndsWithStatus3AndAFinalSnapshot) {
  Scenario s = run_headless("");
  EXPECT_EQ(s.status, 3);
  ASSERT_TRUE(s.summary_ok) << s.out;
  EXPECT_EQ(s.summary_exit, 3);
  EXPECT_EQ(s.keys, 0);
  expect_snapshot_shapes(s, "final");
  EXPECT_EQ(s.err, "");
}

TEST(HeadlessRunner, SnapshotShowsWhatTheKeysBeforeItDid) {
  Scenario s = run_headless("<snap:title>\n# through the title\n<RET><snap:after>");
  EXPECT_EQ(s.status, 3);
  EXPECT_EQ(s.keys, 1);
  expect_snapshot_shapes(s, "title");
  // Taken at the same ask, the last snapshot and final are one picture.
  EXPECT_EQ(s.text("after"), s.text("final"));
  EXPECT_NE(s.text("title"), s.text("after"));
}

TEST(HeadlessRunner, MissingResultsFileReportsThenExits1AfterAKey) {
  Scenario waiting = run_headless("<RET>", "00:00:00", std::nullopt);
  EXPECT_EQ(waiting.status, 3);
  bool reported = false;
  for (const std::string& line : waiting.text("final"))
    reported |= line.find("ファイルが見つかりません(ERR=53)") != std::string::npos;
  EXPECT_TRUE(reported);

  Scenario done = run_headless("<RET>x", "00:00:00", std::nullopt);
  EXPECT_EQ(done.status, 1);
  EXPECT_EQ(done.summary_exit, 1);
  EXPECT_EQ(done.keys, 2);
  EXPECT_TRUE(done.has_snapshot("final"));
  EXPECT_FALSE(done.kiroku());
}

TEST(HeadlessRunner, BadArgumentsAndScriptsGiveStatus2AndAUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {"--frob"},
      {"--clock"},
      {"--clock", "24:00:00"},
      {"--clock", "7:00:00"},
      {"--keys", "no-such-file"},
      {"extra"},
  };
  for (const auto& args : cases) {
    Scenario s = run_headless_args(args);
    EXPECT_EQ(s.status, 2) << args[0];
    EXPECT_NE(s.err.find("usage: escort-headless"), std::string::npos) << args[0];
  }
  for (const char* script : {"<FOO>", "<snap:../up>", "<RET", "ä"}) {
    Scenario s = run_headless(script);
    EXPECT_EQ(s.status, 2) << script;
    EXPECT_NE(s.err.find("line 1"), std::string::npos) << s.err;
  }
}

}  // namespace
}  // namespace escort::testing
