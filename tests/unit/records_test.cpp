// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "bit_cast.h"
#include "fake_host.h"
#include "fatal_number.h"
#include "game/battle.h"
#include "in_temp_dir.h"
#include "records/results_file.h"

namespace escort {
namespace {

using testing::FakeHost;
using testing::fatal_number;
using testing::InTempDir;

TEST(ResultLine, WholeValuesHaveNoPointAndEndInCrLf) {
  struct Case {
    float v[5];
    const char* line;
  } cases[] = {
      {{1, 100, 10, 0, 0}, "1,100,10,0,0\r\n"},
      {{37, 64, 7, 100, 40}, "37,64,7,100,40\r\n"},
      {{9999, 0, 0, 0, 100}, "9999,0,0,0,100\r\n"},
      {{-3, -0.0f, 120, 2.5f, 0.5f}, "-3,0,120,2.5,0.5\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(result_line({c.v[0], c.v[1], c.v[2], c.v[3], c.v[4]}), c.line);
}

struct ParseCase {
  const char* name;
  std::string bytes;
  std::vector<std::array<float, 5>> records;
};

TEST(ReadingRule, ReadsRecordsAndToleratesOddItems) {
  ParseCase cases[] = {
      {"empty file", "", {}},
      {"one record", "1,100,10,0,0\r\n", {{1, 100, 10, 0, 0}}},
      {"two records",
       "37,64,7,100,40\r\n5,90,9,0,100\r\n",
       {{37, 64, 7, 100, 40}, {5, 90, 9, 0, 100}}},
      {"no line end after the last", "1,2,3,4,5", {{1, 2, 3, 4, 5}}},
      {"bare LF line ends", "1,2,3,4,5\n6,7,8,9,10\n", {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}},
      {"trailing blank lines and blanks", "1,2,3,4,5\r\n\r\n  \r\n \t", {{1, 2, 3, 4, 5}}},
      {"only blank lines", "\r\n\r\n", {}},
      {"blanks around items", " 1 , 2,3 ,4,  5\r\n", {{1, 2, 3, 4, 5}}},
      {"item with trailing junk", "12abc,3x,7,100,40\r\n", {{12, 3, 7, 100, 40}}},
      {"item without a number", "abc,,-,.,x1\r\n", {{0, 0, 0, 0, 0}}},
      {"signs, points and exponents", "-3,+4,2.5,1E2,1.5D1\r\n", {{-3, 4, 2.5f, 100, 15}}},
      {"a record over two lines", "1,2,3\r\n4,5\r\n", {{1, 2, 3, 4, 5}}},
      // What a store killed in the middle of its line leaves: not a record.
      {"an unfinished last line", "1,2,3,4,5\r\n1,10", {{1, 2, 3, 4, 5}}},
      {"an unfinished last line of four items", "1,2,3,4,5\r\n1,100,10,0,", {{1, 2, 3, 4, 5}}},
      {"only an unfinished line", "1,1", {}},
      {"a byte order mark",
       "\xEF\xBB\xBF"
       "7,64,7,100,40\r\n",
       {{7, 64, 7, 100, 40}}},
      {"a byte order mark before an unfinished line",
       "\xEF\xBB\xBF"
       "7,6",
       {}},
      // Only one mark is an editor's; a second is the first item's junk.
      {"two byte order marks",
       "\xEF\xBB\xBF\xEF\xBB\xBF"
       "7,1,2,3,4\r\n",
       {{0, 1, 2, 3, 4}}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BattleResult> got = parse_results(c.bytes);
    ASSERT_EQ(got.size(), c.records.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      const BattleResult& r = got[i];
      EXPECT_EQ((std::array<float, 5>{r.turns, r.charges, r.hedgehogs, r.damage1, r.damage2}),
                c.records[i]);
    }
  }
}

// Every item is read as strtod reads its leading number, bit for bit: short
// whole numbers, long ones, signs, points, exponents, junk after them.
TEST(ReadingRule, ItemsReadAsTheirLeadingNumberWithStrtod) {
  auto reference = [](const std::string& item) -> float {
    std::size_t p = 0, n = item.size(), digits = 0;
    if (p < n && (item[p] == '+' || item[p] == '-')) ++p;
    while (p < n && std::isdigit(static_cast<unsigned char>(item[p]))) ++p, ++digits;
    if (p < n && item[p] == '.')
      for (++p; p < n && std::isdigit(static_cast<unsigned char>(item[p])); ++p) ++digits;
    if (digits == 0) return 0;
    std::string text = item.substr(0, p);
    if (p < n && std::string("EeDd").find(item[p]) != std::string::npos) {
      std::size_t q = p + 1;
      if (q < n && (item[q] == '+' || item[q] == '-')) ++q;
      if (q < n && std::isdigit(static_cast<unsigned char>(item[q]))) {
        while (q < n && std::isdigit(static_cast<unsigned char>(item[q]))) ++q;
        text += 'e' + item.substr(p + 1, q - p - 1);
      }
    }
    double v = std::strtod(text.c_str(), nullptr);
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return std::nanf("");
    return static_cast<float>(v);
  };
  std::mt19937 rng(11);
  auto pick = [&](const std::string& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
  };
  auto digits = [&](int most) {
    std::string d;
    for (int k = std::uniform_int_distribution<int>(0, most)(rng); k > 0; --k)
      d += pick("0123456789");
    return d;
  };
  std::vector<std::string> items = {"0",
                                    "-0",
                                    "+0",
                                    "-",
                                    "+",
                                    "999999999999999",
                                    "1000000000000000",
                                    "9999999999999999",
                                    "16777217",
                                    "-16777217",
                                    "00000000000000000012",
                                    "340282356779733661637539395458142568448",
                                    "1e38",
                                    "1e39",
                                    "5.",
                                    ".5",
                                    "1e",
                                    "1e+",
                                    "2D-3",
                                    "7x",
                                    "123456789012345678901234567890"};
  for (int i = 0; i < 20000; ++i) {
    std::string item;
    if (rng() % 3 == 0) item += pick("+-");
    item += digits(i % 2 ? 6 : 22);
    if (rng() % 4 == 0) item += '.' + digits(8);
    if (rng() % 5 == 0)
      item += pick("EeDd") + std::string(rng() % 2 ? "" : std::string(1, pick("+-"))) + digits(3);
    if (rng() % 6 == 0) item += pick("x.e ");
    items.push_back(item);
  }
  for (const std::string& item : items) {
    SCOPED_TRACE(item);
    float want = reference(item);
    if (std::isnan(want)) {
      EXPECT_EQ(fatal_number([&] { parse_results(item + ",0,0,0,0\r\n"); }), 6);
      continue;
    }
    std::vector<BattleResult> got = parse_results(item + ",0,0,0,0\r\n");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(testing::bit_cast<std::uint32_t>(got[0].turns),
              testing::bit_cast<std::uint32_t>(want));
  }
}

// A record cut short that has its line end is damage, not a store cut short.
TEST(ReadingRule, RecordCutShortIsError62) {
  for (const char* bytes : {"1,2,3,4\r\n", "1,2,3,4,5\r\n6\r\n", "1,2,3,4,\r\n",
                            "1,2,3,4,5\r\n7,8,\r\n", "1,2,3\r\n4,5"}) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(fatal_number([&] { parse_results(bytes); }), 62);
  }
}

// The reader takes a view: what lies past its end is not the file's, even
// when it would finish the unfinished last line.
TEST(ReadingRule, ReadsNoByteBeyondTheBytesGiven) {
  const std::string buffer = "1,2,3,4,5\r\n1,1,9,9,9\r\n";
  const std::vector<BattleResult> got = parse_results(std::string_view(buffer).substr(0, 14));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].damage2, 5);
}

TEST(ReadingRule, NumberTooLargeForTheTableIsError6) {
  EXPECT_EQ(fatal_number([] { parse_results("1e39,0,0,0,0\r\n"); }), 6);
}

TEST(StoreErrors, MapSystemErrorsToTheGamesNumbers) {
  struct Case {
    int err, number;
  } cases[] = {{ENOSPC, 61}, {EDQUOT, 61},  {EROFS, 70}, {EACCES, 70}, {EPERM, 70},
               {ENOENT, 76}, {ENOTDIR, 76}, {EIO, 57},   {EISDIR, 57}, {EBADF, 57}};
  for (const Case& c : cases) EXPECT_EQ(store_error_number(c.err), c.number) << c.err;
}

class ResultsFile : public InTempDir {
 protected:
  FakeHost host;
  Screen screen{host};
  Game g{screen};

  void battle(float turn, float charges, float hedgehogs, float hp1, float hp2) {
    g.s.turn = turn;
    g.s.charges_left = charges;
    g.s.hedgehogs_left = hedgehogs;
    g.s.uboat_hp(1) = hp1;
    g.s.uboat_hp(2) = hp2;
  }

  static std::string records_of(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "1,2,3,4,5\r\n";
    return s;
  }

  // Whether a lock on the file keeps another descriptor out (not where
  // flock does nothing, as in the browser build under Node).
  static bool locks_keep_others_out() {
    write_file(kResultsFile, "");
    const int a = open(kResultsFile, O_RDONLY | O_CLOEXEC),
              b = open(kResultsFile, O_RDONLY | O_CLOEXEC);
    const bool out = a >= 0 && b >= 0 && flock(a, LOCK_EX) == 0 && flock(b, LOCK_EX | LOCK_NB) != 0;
    if (a >= 0) close(a);
    if (b >= 0) close(b);
    return out;
  }

  // Whether the process pid is still running ms milliseconds from now.
  static bool still_runs_after(pid_t pid, int ms) {
    usleep(static_cast<useconds_t>(ms) * 1000);
    int st = 0;
    return waitpid(pid, &st, WNOHANG) == 0;
  }

  // Runs f in a child process; the number of the fatal error it stopped
  // with, 0 when it ran to its end, -1 when it hung (an alarm ends it after
  // five seconds) or died.
  static int in_child(const std::function<void()>& f) {
    pid_t pid = fork();
    if (pid == 0) {
      alarm(5);
      _exit(fatal_number(f));
    }
    int st = 0;
    if (pid < 0 || waitpid(pid, &st, 0) != pid || !WIFEXITED(st)) return -1;
    return WEXITSTATUS(st);
  }
};

TEST_F(ResultsFile, StoreCreatesTheFileAndAppendsOneLinePerBattle) {
  battle(37, 64, 7, 0, 3);
  store_result(g);
  EXPECT_EQ(read_file(kResultsFile), "37,64,7,100,40\r\n");
#ifndef __EMSCRIPTEN__
  // A plain file that anyone may read, as the umask allows (the page's
  // in-memory file system keeps no such modes).
  const mode_t mask = umask(0);
  umask(mask);
  struct stat st {};
  ASSERT_EQ(stat(kResultsFile, &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
#endif
  battle(12, 100, 10, 5, 0);  // U-boat 2 sunk, U-boat 1 untouched
  store_result(g);
  EXPECT_EQ(read_file(kResultsFile), "37,64,7,100,40\r\n12,100,10,0,100\r\n");
  std::vector<BattleResult> back = read_results(host);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].turns, 12);
  EXPECT_EQ(back[1].damage2, 100);
}

// The line end_battle stores and the one a program made to end stores from
// the decision are the same line, a U-boat below 0 hit points (inside a
// second charge's explosion) counting as sunk in both.
TEST_F(ResultsFile, DecidedLineIsTheLineTheEndStores) {
  struct Case {
    float hp1, hp2;
    const char* line;
  } cases[] = {
      {5, 5, "23,64,7,0,0\r\n"},      {4, 1, "23,64,7,20,80\r\n"},    {0, 3, "23,64,7,100,40\r\n"},
      {-1, 0, "23,64,7,100,100\r\n"}, {0, -1, "23,64,7,100,100\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    battle(23, 64, 7, c.hp1, c.hp2);
    write_file(kResultsFile, "");
    store_result(g);
    EXPECT_EQ(read_file(kResultsFile), c.line);
    EXPECT_FALSE(g.decided);
    write_file(kResultsFile, "");
    decide_battle(g);
    battle(99, 0, 0, 5, 5);  // what happens after the decision is not stored
    store_decided_result(g);
    EXPECT_EQ(read_file(kResultsFile), c.line);
    EXPECT_FALSE(g.decided);
  }
}

TEST_F(ResultsFile, StoreAppendsAfterExistingBytes) {
  write_file(kResultsFile, "1,2,3,4,5\r\n");
  battle(2, 98, 10, 5, 5);
  store_result(g);
  EXPECT_EQ(read_file(kResultsFile), "1,2,3,4,5\r\n2,98,10,0,0\r\n");
}

TEST_F(ResultsFile, StoreEndsALastLineThatHasNoLineEnd) {
  // Gluing the result onto such a line would spoil both records.
  for (const char* old : {"1,2,3,4,5", "1,2,3,4,5\r"}) {
    write_file(kResultsFile, old);
    battle(2, 98, 10, 5, 5);
    store_result(g);
    EXPECT_EQ(read_file(kResultsFile), std::string(old) + "\r\n2,98,10,0,0\r\n") << old;
    EXPECT_EQ(read_results(host).size(), 2u) << old;
  }
}

// A store killed in the middle of its line left the start of it: the next
// store cuts that off before it appends, and the file is whole again.
TEST_F(ResultsFile, StoreCutsOffAnUnfinishedLastLine) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    std::string old, now;
  } cases[] = {
      {"1,2,3,4,5\r\n1,10", "1,2,3,4,5\r\n1,100,10,0,0\r\n"},
      {"1,2,3,4,5\r\n1,100,10,0,", "1,2,3,4,5\r\n1,100,10,0,0\r\n"},
      {"1,2,3,4,5\r\n1", "1,2,3,4,5\r\n1,100,10,0,0\r\n"},
      {"1,1", "1,100,10,0,0\r\n"},
      {"1", "1,100,10,0,0\r\n"},  // a file of one byte
      {bom + "1,10", bom + "1,100,10,0,0\r\n"},
      {bom + "1,2,3,4,5\r\n1,10", bom + "1,2,3,4,5\r\n1,100,10,0,0\r\n"},
      // Blanks after the last line end are no line of their own.
      {"1,2,3,4,5\r\n  ", "1,2,3,4,5\r\n  \r\n1,100,10,0,0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old);
    write_file(kResultsFile, c.old);
    battle(1, 100, 10, 5, 5);
    // Left by an earlier refused call; the store opens the file once, to
    // read its last line too.
    errno = EACCES;
    store_result(g);
    EXPECT_EQ(read_file(kResultsFile), c.now);
  }
}

// In the player's data folder KIROKU.DAT is opened only as itself: a link
// there is error 57 for a store and a reading, and what it leads to stays as
// it was. In the current directory a link is followed, as it always was.
TEST_F(ResultsFile, ALinkIsFollowedOnlyWhereLinksAreAllowed) {
  write_file("notes", "1,2,3,4,5\r\n");
  std::filesystem::create_symlink("notes", kResultsFile);
  battle(1, 100, 10, 5, 5);
  g.results_link = ResultsLink::kRefused;
  EXPECT_EQ(fatal_number([&] { store_result(g); }), 57);
  EXPECT_EQ(fatal_number([&] { read_results(host, ResultsLink::kRefused); }), 57);
  EXPECT_EQ(read_file("notes"), "1,2,3,4,5\r\n");
  g.results_link = ResultsLink::kFollowed;
  store_result(g);
  EXPECT_EQ(read_file("notes"), "1,2,3,4,5\r\n1,100,10,0,0\r\n");
  EXPECT_EQ(read_results(host).size(), 2u);
}

// Only what a killed store could have left is cut: no longer than the
// longest line a store writes, of its characters only. Any other unfinished
// last line (a note, digits no store writes so many of) stays byte for byte
// and the new line starts after it.
TEST_F(ResultsFile, StoreCutsNothingButATornStore) {
  const float most = -std::numeric_limits<float>::max();
  const std::string longest = result_line({most, most, most, most, most});
  ASSERT_EQ(longest.size(), kLongestResultLine);
  const std::string three =
      longest.substr(0, longest.find(',', longest.find(',', longest.find(',') + 1) + 1));
  const std::string stored = "1,100,10,0,0\r\n";
  struct Case {
    const char* what;
    std::string tail;
    bool cut;
  } cases[] = {
      {"a torn store up to its CR", "1,100,10\r", true},
      {"the longest line's first three numbers", three, true},
      {"a note", "note to self: best run was 12 turns", false},
      {"a number in words", "1,2,three", false},
      {"digits no store writes so many of", std::string(kLongestResultLine + 1, '9'), false},
      {"three numbers longer than any", three + std::string(kLongestResultLine, '0'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(kResultsFile, "1,2,3,4,5\r\n" + c.tail);
    battle(1, 100, 10, 5, 5);
    store_result(g);
    EXPECT_EQ(read_file(kResultsFile),
              "1,2,3,4,5\r\n" + (c.cut ? stored : c.tail + "\r\n" + stored));
  }
  // Also where the line begins more than a read's length before the end.
  std::string many = records_of(1000);
  write_file(kResultsFile, many + "7," + std::string(5000, '0'));
  battle(1, 100, 10, 5, 5);
  store_result(g);
  EXPECT_EQ(read_file(kResultsFile), many + "7," + std::string(5000, '0') + "\r\n" + stored);
}

// Anything but a regular file is a device fault before a byte is read or
// stored: a FIFO must not hang the game, /dev/null must not swallow results.
// Each call runs in a child that an alarm ends, so a hang fails the test.
TEST_F(ResultsFile, ResultsFileThatIsNotARegularFileIsError57) {
  struct Case {
    const char* what;
    std::function<bool()> make;
  } cases[] = {
      {"a directory", [] { return std::filesystem::create_directory(kResultsFile); }},
      {"a FIFO", [] { return mkfifo(kResultsFile, 0644) == 0; }},
      {"a socket",
       [] {
         int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         std::strcpy(addr.sun_path, kResultsFile);
         bool ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
         if (fd >= 0) close(fd);
         return ok;
       }},
      {"a link to /dev/null", [] { return symlink("/dev/null", kResultsFile) == 0; }},
      {"a link to /dev/zero", [] { return symlink("/dev/zero", kResultsFile) == 0; }},
      {"a link to /dev/full", [] { return symlink("/dev/full", kResultsFile) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(kResultsFile);
    ASSERT_TRUE(c.make());
    EXPECT_EQ(in_child([&] { read_results(host); }), 57);
    EXPECT_EQ(in_child([&] {
                battle(1, 100, 10, 5, 5);
                store_result(g);
              }),
              57);
  }
  // A FIFO with a reader at the other end takes nothing either.
  std::filesystem::remove_all(kResultsFile);
  ASSERT_EQ(mkfifo(kResultsFile, 0644), 0);
  int reader = open(kResultsFile, O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(in_child([&] {
              battle(1, 100, 10, 5, 5);
              store_result(g);
            }),
            57);
  char byte;
  EXPECT_LE(read(reader, &byte, 1), 0);
  close(reader);
}

// A host whose waits for something outside the game take real time.
struct RealTimeHost : FakeHost {
  void wait_outside_us(std::int64_t us) override {
    FakeHost::wait_outside_us(us);
    usleep(static_cast<useconds_t>(us));
  }
};

// Another game in the middle of its store holds the file's lock and has
// written the start of its line: a game that reads or stores meanwhile waits
// for the lock, and then finds that line whole.
TEST_F(ResultsFile, ReadersAndWritersWaitForAStoreInProgress) {
  if (!locks_keep_others_out()) GTEST_SKIP() << "file locks keep nobody out here";
  struct Case {
    const char* what;
    std::function<int(Game&)> game;  // its exit status
    std::string after;
    int status;
  } cases[] = {
      {"a reader",
       [](Game& game) { return static_cast<int>(read_results(game.scr.host()).size()); },
       "1,2,3,4,5\r\n7,100,10,0,0\r\n", 2},
      {"a writer",
       [](Game& game) {
         game.s.turn = 1;
         game.s.charges_left = 100;
         game.s.hedgehogs_left = 10;
         game.s.uboat_hp(1) = game.s.uboat_hp(2) = 5;
         store_result(game);
         return 0;
       },
       "1,2,3,4,5\r\n7,100,10,0,0\r\n1,100,10,0,0\r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(kResultsFile, "1,2,3,4,5\r\n");
    int other = open(kResultsFile, O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    ASSERT_EQ(write(other, "7,10", 4), 4);
    pid_t pid = fork();
    if (pid == 0) {
      close(other);  // the lock belongs to the other game alone
      alarm(10);
      RealTimeHost real;
      Screen scr(real);
      Game game(scr);
      try {
        _exit(c.game(game));
      } catch (const FatalError& e) {
        _exit(100 + e.number);
      }
    }
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(still_runs_after(pid, 300)) << "it did not wait for the lock";
    ASSERT_EQ(write(other, "0,10,0,0\r\n", 10), 10);
    close(other);  // and with it the lock
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), c.status);
    EXPECT_EQ(read_file(kResultsFile), c.after);
  }
}

// A lock that another program keeps: the game waits without blocking (the
// host keeps the window alive), says so after a second, and gives up with
// error 71 after ten, leaving the file as it was. A shared lock holds a
// store, not a reader.
TEST_F(ResultsFile, AFileHeldByAnotherProgramIsWaitedForThenError71) {
  if (!locks_keep_others_out()) GTEST_SKIP() << "file locks keep nobody out here";
  struct Case {
    const char* what;
    int held;  // the other program's lock
    bool store;
    int number;
  } cases[] = {
      {"a reader, the file locked", LOCK_EX, false, 71},
      {"a store, the file locked", LOCK_EX, true, 71},
      {"a store, the file shared", LOCK_SH, true, 71},
      {"a reader, the file shared", LOCK_SH, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(kResultsFile, "1,2,3,4,5\r\n");
    int other = open(kResultsFile, O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, c.held), 0);
    host.waited_us = 0;
    host.in_use_notices.clear();
    battle(1, 100, 10, 5, 5);
    EXPECT_EQ(fatal_number([&] {
                if (c.store)
                  store_result(g);
                else
                  read_results(host);
              }),
              c.number);
    close(other);
    EXPECT_EQ(read_file(kResultsFile), "1,2,3,4,5\r\n");
    if (c.number == 0) {
      EXPECT_TRUE(host.in_use_notices.empty());
      continue;
    }
    ASSERT_EQ(host.in_use_notices.size(), 2u);
    EXPECT_TRUE(host.in_use_notices[0].first);
    EXPECT_EQ(host.in_use_notices[0].second, kFileInUseNoticeMs * 1000);
    EXPECT_FALSE(host.in_use_notices[1].first);
    EXPECT_EQ(host.in_use_notices[1].second, kFileInUseWaitMs * 1000);
  }
}

TEST_F(ResultsFile, MissingFileIsError53) {
  EXPECT_EQ(fatal_number([&] { read_results(host); }), 53);
}

TEST_F(ResultsFile, StoreIntoAVanishedDirectoryIsError76) {
  std::filesystem::create_directory("gone");
  std::filesystem::current_path("gone");
  std::filesystem::remove(dir_ / "gone");
  battle(1, 100, 10, 5, 5);
  EXPECT_EQ(fatal_number([&] { store_result(g); }), 76);
}

TEST_F(ResultsFile, StoreIntoAReadOnlyFileIsError70) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anything";
  write_file(kResultsFile, "");
  std::filesystem::permissions(kResultsFile, std::filesystem::perms::owner_read);
  battle(1, 100, 10, 5, 5);
  EXPECT_EQ(fatal_number([&] { store_result(g); }), 70);
}

}  // namespace
}  // namespace escort
