// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The runner's contract as a player's sessions meet it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "in_temp_dir.h"
#include "platform/common/key_script.h"
#include "platform/common/png_writer.h"
#include "platform/common/version.h"
#include "scenario.h"

namespace escort::testing {
namespace {

using namespace std::string_literals;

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

// A FIFO named for the script waits for its writer, and says so before it
// waits; once written, it plays as a file does.
TEST(HeadlessRunner, AScriptFromAFifoSaysItWaitsForItsWriter) {
  TempDir dir;
  const std::filesystem::path fifo = dir.path() / "keys", err = dir.path() / "stderr.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(dir.path() / "KIROKU.DAT") << "";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int o = open("/dev/null", O_WRONLY);
    if (e < 0 || o < 0 || chdir(dir.path().c_str()) != 0) _exit(126);
    dup2(o, 1);
    dup2(e, 2);
    exec_program({ESCORT_HEADLESS, "--keys", "keys", "--snap-dir", "snaps"});
    _exit(127);
  }
  const std::string says =
      "escort-headless: the key script \"keys\" is a FIFO: waiting for a program to write it\n";
  auto read_err = [&] {
    std::ifstream in(err);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (int i = 0; i < 500 && read_err() != says; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(read_err(), says);
  {
    std::ofstream writer(fifo);
    writer << "<RET>";
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
  EXPECT_EQ(read_err(), says);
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

constexpr char kUsage[] =
    "usage: escort-headless [--keys FILE] [--clock HH:MM:SS] [--snap-dir DIR]\n"
    "                       [--lang ja|en] [--snap-pauses] [--help] [--version]\n";

// Status 2, nothing on standard output, and on standard error one line that
// says what is wrong, then the usage.
void expect_refused(const Scenario& s, const std::string& what) {
  EXPECT_EQ(s.status, 2) << what << "\n" << s.err;
  EXPECT_EQ(s.out, "") << what;
  const std::size_t first = s.err.find('\n');
  ASSERT_NE(first, std::string::npos) << what;
  EXPECT_EQ(s.err.substr(0, 17), "escort-headless: ") << what;
  EXPECT_EQ(s.err.substr(first + 1), kUsage) << what;
  EXPECT_LT(first, 160u) << what << ": " << s.err;
  EXPECT_FALSE(s.has_snapshot("final")) << what;
}

TEST(HeadlessRunner, BadArgumentsEndWithOneLineAndTheUsage) {
  testing::TempDir links("escort-links");
  std::filesystem::create_symlink(links.path() / "b", links.path() / "a");
  std::filesystem::create_symlink(links.path() / "a", links.path() / "b");
  const std::vector<std::vector<std::string>> cases = {
      {"--frob"},
      {"-h"},
      {"extra"},
      {"--clock"},
      {"--clock", "24:00:00"},
      {"--clock", "7:00:00"},
      {"--clock=12:00"},
      {"--lang"},
      {"--lang", "fr"},
      {"--lang=EN"},
      {"--snap-pauses=yes"},
      {"--help=me"},
      {"--keys", "no-such-file"},
      // Not a file to read keys from.
      {"--keys", "."},
      {"--keys", "/proc/self/mem"},
      {"--keys", "/dev/zero"},
      // A snapshot directory that cannot be.
      {"--snap-dir", (links.path() / "a").string()},
      {"--snap-dir", std::string(300, 'd')},
      {"--snap-dir", "KIROKU.DAT"},
  };
  for (const auto& args : cases) {
    std::string what;
    for (const auto& a : args) what += a.substr(0, 20) + " ";
    expect_refused(run_headless_args(args), what);
  }
}

TEST(HeadlessRunner, ErrorsQuoteFortyCharactersWithControlBytesEscaped) {
  const std::string long_bad = "--" + std::string(200, 'q');
  Scenario s = run_headless_args({long_bad});
  expect_refused(s, "a long option");
  EXPECT_NE(s.err.find("\"--" + std::string(38, 'q') + "\"..."), std::string::npos) << s.err;

  constexpr char kNul[] = "<RET>\n<a\0\x1b\tb>";
  Scenario nul = run_headless(std::string(kNul, sizeof kNul - 1));
  expect_refused(nul, "a NUL in a token");
  EXPECT_NE(nul.err.find("line 2: unknown token \"<a\\x00\\x1b\\x09b>\""), std::string::npos)
      << nul.err;

  // Invisible characters show by their code points.
  for (const auto& [bad, shown] :
       {std::pair<std::string, std::string>{"1\u00a02", "\\u00a0"}, {"<RET>\u200b", "\\u200b"}}) {
    Scenario s = run_headless(bad);
    expect_refused(s, shown);
    EXPECT_NE(s.err.find("line 1: \"" + shown + "\" is not a key"), std::string::npos) << s.err;
  }
}

// A recording cut inside its last token (a full disk): the keys before the
// cut are played as in any script that runs out, and standard error says
// where it stopped.
TEST(HeadlessRunner, AScriptCutInsideATokenPlaysToTheCut) {
  std::string keys = "<RET><RET>1<RET>";
  for (int i = 0; i < 22; ++i) keys += "<LT>";
  Scenario s = run_headless(keys + "<L");
  EXPECT_EQ(s.status, 3) << s.err;
  EXPECT_EQ(s.keys, 4 + 22);
  EXPECT_EQ(s.err,
            "escort-headless: \"keys.txt\", line 1: the script ends inside the token \"<L\"; its "
            "keys up to there are played\n");
}

TEST(HeadlessRunner, BadScriptsAreRefusedWithTheirLine) {
  // A name too long for its files is refused here, not when it is reached.
  const std::string too_long = "<snap:" + std::string(kMaxSnapshotName + 1, 'n') + ">";
  for (const std::string script :
       {"<FOO>", "<snap:../up>", "<RET\n", "ä", "<snap:final>", "<clock:25:00:00>", "<clock:12:00>",
        "<clock:12:00:00\n", "<FO", too_long.c_str()}) {
    Scenario s = run_headless(script);
    expect_refused(s, script.substr(0, 40));
    EXPECT_NE(s.err.find("keys.txt\", line 1: "), std::string::npos) << s.err;
  }
  // The longest name there may be is written.
  const std::string longest(kMaxSnapshotName, 'n');
  Scenario written = run_headless("<snap:" + longest + ">");
  EXPECT_EQ(written.status, 3) << written.err;
  expect_snapshot_shapes(written, longest);
  // With --snap-pauses the runner's own names are taken.
  RunOptions options;
  options.files.push_back({"keys.txt", "<RET>\n<snap:pause-2>"});
  Scenario taken = run_program(ESCORT_HEADLESS, {"--keys", "keys.txt", "--snap-pauses"}, options);
  expect_refused(taken, "<snap:pause-2>");
  EXPECT_NE(taken.err.find("line 2"), std::string::npos) << taken.err;
  options.files.back().second = "<snap:pause-x><snap:pause-2>";
  EXPECT_EQ(run_program(ESCORT_HEADLESS, {"--keys", "keys.txt"}, options).status, 3);
}

TEST(HeadlessRunner, HelpAndVersionSayItAndWriteNothing) {
  Scenario version = run_headless_args({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("escort-headless ") + kVersion + "\n");
  EXPECT_EQ(version.err, "");

  Scenario help = run_headless_args({"--snap-dir", "snaps", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.substr(0, sizeof kUsage - 1), kUsage);
  EXPECT_LE(widest_line(help.out), 80u) << help.out;
  for (const char* option :
       {"--keys FILE", "--clock HH:MM:SS", "--snap-dir DIR", "--lang ja|en", "--snap-pauses"})
    EXPECT_NE(help.out.find(std::string("\n  ") + option), std::string::npos) << option;
  EXPECT_EQ(help.out.find("exit="), std::string::npos);
  // Nothing written: no snapshot, no snapshot directory, the results as
  // they were.
  for (const Scenario* s : {&version, &help}) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(s->dir))
      files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"KIROKU.DAT", "stderr.txt", "stdout.txt"}));
    EXPECT_EQ(s->kiroku(), ""s);
  }
}

TEST(HeadlessRunner, OptionsTakeTheirValueEitherWay) {
  RunOptions options;
  options.files.push_back({"keys.txt", "<snap:title>"});
  Scenario s = run_program(ESCORT_HEADLESS,
                           {"--keys=keys.txt", "--clock=12:00:37", "--snap-dir=shots", "--lang=ja"},
                           options);
  EXPECT_EQ(s.status, 3) << s.err;
  EXPECT_TRUE(std::filesystem::exists(s.dir / "shots" / "title.png"));
}

TEST(HeadlessRunner, AScriptOver16MiBIsRefused) {
  // Comment lines: the game never sees them.
  const std::size_t limit = 16u << 20;
  std::string script = "#" + std::string(limit - 2, 'x') + "\n";
  RunOptions options;
  options.files.push_back({"keys.txt", script});
  EXPECT_EQ(run_program(ESCORT_HEADLESS, {"--keys", "keys.txt"}, options).status, 3);
  options.files.back().second += "\n";
  Scenario over = run_program(ESCORT_HEADLESS, {"--keys", "keys.txt"}, options);
  expect_refused(over, "16 MiB and one byte");
  EXPECT_NE(over.err.find("longer than 16 MiB"), std::string::npos) << over.err;
}

TEST(HeadlessRunner, AScriptTakesMemoryInProportionToItsSize) {
  // Eight million keys, then a bad token: read and parsed whole, then
  // refused.
  const std::size_t keys = 8u << 20;
  RunOptions small, large;
  small.files.push_back({"keys.txt", "<FOO>"});
  large.files.push_back({"keys.txt", std::string(keys, '1') + "<FOO>"});
  Scenario a = run_program(ESCORT_HEADLESS, {"--keys", "keys.txt"}, small);
  Scenario b = run_program(ESCORT_HEADLESS, {"--keys", "keys.txt"}, large);
  EXPECT_EQ(a.status, 2);
  EXPECT_EQ(b.status, 2);
  const long grown_kb = b.max_rss_kb - a.max_rss_kb;
  EXPECT_LT(grown_kb, static_cast<long>(keys / 1024 * 6))
      << "8 MiB of keys took " << grown_kb / 1024 << " MiB more";
}

// Standard output that cannot be written loses the exit line (or the help):
// the runner has failed, status 4, and says so as coreutils programs do.
// A pipe nobody reads is the same failure, not a death by SIGPIPE.
TEST(HeadlessRunner, StandardOutputThatCannotBeWrittenIsStatus4) {
  RunOptions full, unread;
  full.stdout_path = "/dev/full";
  unread.stdout_unread_pipe = true;
  for (RunOptions* options : {&full, &unread}) {
    options->files.push_back({"keys.txt", "<RET>"});
    const std::string why = options == &full ? "No space left on device" : "Broken pipe";
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--help"}, {"--version"}, {"--keys", "keys.txt"}}) {
      Scenario s = run_program(ESCORT_HEADLESS, args, *options);
      EXPECT_EQ(s.status, 4) << args[0] << ", " << why;
      EXPECT_EQ(s.err, "escort-headless: write error: " + why + "\n") << args[0];
    }
  }
}

#if !defined(ESCORT_SANITIZED) && !defined(ESCORT_EMULATOR)
// The sanitizers, and an emulator running a cross build, reserve far more
// address space than any limit would leave.
TEST(HeadlessRunner, OutOfMemoryEndsWithStatus4AndAMessage) {
  RunOptions options;
  options.address_space = 40u << 20;
  options.files.push_back({"keys.txt", ""});
  Scenario fits = run_program(ESCORT_HEADLESS, {"--keys", "keys.txt"}, options);
  ASSERT_EQ(fits.status, 3) << "the limit leaves no room to run at all: " << fits.err;

  options.files.back().second = std::string(15u << 20, '1');
  Scenario s = run_program(ESCORT_HEADLESS, {"--keys", "keys.txt"}, options);
  EXPECT_EQ(s.status, 4) << s.err;
  EXPECT_EQ(s.err, "escort-headless: out of memory\n");
  EXPECT_EQ(s.out, "exit=4 keys=0 beeps=0 pause_counts=0\n");
}
#endif

}  // namespace
}  // namespace escort::testing
