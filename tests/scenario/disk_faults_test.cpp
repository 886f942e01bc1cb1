// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The results file on a disk that fails: a battle's result that cannot be
// stored stops the program with its numbered error, and nothing already
// stored is lost. Played through escort-headless on real file systems: a
// full or read-only tmpfs in a mount namespace of its own, and immutable or
// append-only files. Each case needs root's powers (mounting, file
// attributes) and is skipped, with the reason, where they are not granted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "in_temp_dir.h"
#include "scenario.h"

namespace escort::testing {
namespace {

namespace fs = std::filesystem;

// One battle, quit at once: its result is stored before the play-again
// question. "N" then answers the question, or is the key that ends a fatal
// report.
constexpr const char* kOneBattle =
    "<RET><RET>1<RET><DOWN><DOWN><DOWN><DOWN><DOWN><RET><snap:after>N<RET>";
constexpr const char* kStoredLine = "1,100,10,0,0\r\n";
// The child could not be given what the case needs (namespace, mount).
constexpr int kCannot = 77;

std::optional<std::string> slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool spit(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out.flush());
}

// A results file of exactly size bytes of well-formed records (size >= 11).
std::string records_of_size(std::size_t size) {
  std::string s;
  while (size - s.size() > 30) s += "1,2,3,4,5\r\n";
  s += "1,2,3,4," + std::string(size - s.size() - 10, '1') + "\r\n";
  return s;
}

class DiskFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    top_ = make_temp_dir("escort-disk");
    fs::create_directories(top_ / "snaps");
    fs::create_directories(top_ / "play");
    ASSERT_TRUE(spit(top_ / "keys.txt", kOneBattle));
  }
  void TearDown() override {
    if (flagged_) set_flags(*flagged_, 0);
    std::error_code ec;
    fs::remove_all(top_, ec);
  }

  // Runs escort-headless on the one-battle script in dir; its exit status.
  int play_in(const fs::path& dir) {
    std::string keys = (top_ / "keys.txt").string(), snaps = (top_ / "snaps").string();
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
      int null = open("/dev/null", O_WRONLY);
      if (chdir(dir.c_str()) != 0 || null < 0) _exit(126);
      dup2(null, STDOUT_FILENO);
      alarm(60);  // a game that hangs fails the test, not the whole run
      exec_program({ESCORT_HEADLESS, "--keys", keys, "--snap-dir", snaps});
      _exit(127);
    }
    int st = 0;
    if (waitpid(pid, &st, 0) != pid || !WIFEXITED(st)) return -1;
    return WEXITSTATUS(st);
  }

  // Plays on a tmpfs of the given size, private to a child process with its
  // own mount namespace, after prepare(mount point) has set it up (false:
  // it could not). KIROKU.DAT is copied out to "after" before the tmpfs goes
  // with the namespace. kCannot when the machine does not allow this.
  int play_on_tmpfs(const std::string& size, const std::function<bool(const fs::path&)>& prepare) {
    fs::path mnt = top_ / "play";
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
      if (unshare(CLONE_NEWNS) != 0) _exit(kCannot);
      if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(kCannot);
      std::string options = "size=" + size;
      if (mount("escort-test", mnt.c_str(), "tmpfs", 0, options.c_str()) != 0) _exit(kCannot);
      if (!prepare(mnt)) _exit(kCannot);
      int status = play_in(mnt);
      std::optional<std::string> after = slurp(mnt / "KIROKU.DAT");
      if (after) spit(top_ / "after", *after);
      _exit(status);
    }
    int st = 0;
    if (waitpid(pid, &st, 0) != pid || !WIFEXITED(st)) return -1;
    return WEXITSTATUS(st);
  }

  // Sets the file's attribute flags (FS_IMMUTABLE_FL, FS_APPEND_FL); false
  // when the file system or the process's powers do not allow it.
  bool set_flags(const fs::path& p, int flags) {
    int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int old = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &old) == 0;
    if (ok) {
      int now = (old & ~(FS_IMMUTABLE_FL | FS_APPEND_FL)) | flags;
      ok = ioctl(fd, FS_IOC_SETFLAGS, &now) == 0;
    }
    close(fd);
    if (ok && flags != 0) flagged_ = p;
    return ok;
  }

  std::string final_screen() const { return slurp(top_ / "snaps" / "after.txt").value_or(""); }

  fs::path top_;
  std::optional<fs::path> flagged_;
};

struct MountCase {
  const char* name;
  std::string size;
  std::size_t stored_bytes;  // the records already in KIROKU.DAT
  bool fill;                 // fill the rest of the tmpfs first
  bool read_only;            // remount the tmpfs read-only before playing
  int error;
};

void PrintTo(const MountCase& c, std::ostream* os) { *os << c.name; }

// A tmpfs counts whole 4096-byte pages: a file ending 5 bytes short of a
// page boundary takes 5 more bytes of the 14-byte line, then the disk is full.
const MountCase kMountCases[] = {
    {"FullDiskIsError61", "64k", 4096, true, false, 61},
    {"LineCutByAFullDiskIsError61", "64k", 4091, true, false, 61},
    {"ReadOnlyDiskIsError70", "64k", 200, false, true, 70},
};

class DiskFaultsOnTmpfs : public DiskFaults, public ::testing::WithParamInterface<MountCase> {};

TEST_P(DiskFaultsOnTmpfs, StopsWithTheErrorAndKeepsTheStoredRecords) {
  const MountCase& c = GetParam();
  const std::string stored = records_of_size(c.stored_bytes);
  int status = play_on_tmpfs(c.size, [&](const fs::path& mnt) {
    if (!spit(mnt / "KIROKU.DAT", stored)) return false;
    if (c.fill) {
      // Fill every page left; the last write ends with ENOSPC.
      int fd = open((mnt / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
      std::string block(4096, 'x');
      while (write(fd, block.data(), block.size()) > 0) {
      }
      while (write(fd, block.data(), 1) > 0) {
      }
      close(fd);
    }
    if (c.read_only && mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return false;
    return true;
  });
  if (status == kCannot) GTEST_SKIP() << "no mount namespace or tmpfs mount here (needs root)";
  EXPECT_EQ(status, 1);
  EXPECT_NE(final_screen().find("(ERR=" + std::to_string(c.error) + ")"), std::string::npos)
      << final_screen();
  std::string after = slurp(top_ / "after").value_or("(no file)");
  EXPECT_TRUE(after == stored) << "the stored records changed: " << stored.size()
                               << " bytes became " << after.size() << ", ending \""
                               << after.substr(after.size() -
                                               std::min<std::size_t>(after.size(), 30))
                               << "\"";
}

INSTANTIATE_TEST_SUITE_P(Mounts, DiskFaultsOnTmpfs, ::testing::ValuesIn(kMountCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A results file that is no file stops the start with error 57 at once: a
// FIFO does not hang the game, /dev/null does not swallow its results.
TEST_F(DiskFaults, ResultsFileThatIsNoFileIsError57AtOnce) {
  struct Case {
    const char* what;
    std::function<bool(const fs::path&)> make;
  } cases[] = {
      {"a FIFO", [](const fs::path& p) { return mkfifo(p.c_str(), 0644) == 0; }},
      {"a link to /dev/null",
       [](const fs::path& p) { return symlink("/dev/null", p.c_str()) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path file = top_ / "play" / "KIROKU.DAT";
    fs::remove(file);
    ASSERT_TRUE(c.make(file));
    EXPECT_EQ(play_in(top_ / "play"), 1);
    std::string end = slurp(top_ / "snaps" / "final.txt").value_or("");
    EXPECT_NE(end.find("(ERR=57)"), std::string::npos) << end;
  }
}

// Root ignores permission bits, but not the immutable attribute.
TEST_F(DiskFaults, ImmutableResultsFileIsError70) {
  const std::string stored = "37,64,7,100,40\r\n";
  fs::path file = top_ / "play" / "KIROKU.DAT";
  ASSERT_TRUE(spit(file, stored));
  if (!set_flags(file, FS_IMMUTABLE_FL))
    GTEST_SKIP() << "cannot make a file immutable here: " << std::strerror(errno)
                 << " (needs root and a file system with attributes)";
  EXPECT_EQ(play_in(top_ / "play"), 1);
  EXPECT_NE(final_screen().find("(ERR=70)"), std::string::npos) << final_screen();
  EXPECT_EQ(slurp(file), stored);
}

// An append-only file takes the result: storing only ever appends.
TEST_F(DiskFaults, AppendOnlyResultsFileTakesTheResult) {
  const std::string stored = "37,64,7,100,40\r\n";
  fs::path file = top_ / "play" / "KIROKU.DAT";
  ASSERT_TRUE(spit(file, stored));
  if (!set_flags(file, FS_APPEND_FL))
    GTEST_SKIP() << "cannot make a file append-only here: " << std::strerror(errno)
                 << " (needs root and a file system with attributes)";
  EXPECT_EQ(play_in(top_ / "play"), 0);
  EXPECT_EQ(slurp(file), stored + kStoredLine);
}

// An append-only file cannot have an unfinished last line cut off: the
// result is not glued onto it either, and the error says the file may not
// be written as it must be.
TEST_F(DiskFaults, AppendOnlyFileWithAnUnfinishedLineIsError70) {
  const std::string stored = "37,64,7,100,40\r\n1,10";
  fs::path file = top_ / "play" / "KIROKU.DAT";
  ASSERT_TRUE(spit(file, stored));
  if (!set_flags(file, FS_APPEND_FL))
    GTEST_SKIP() << "cannot make a file append-only here: " << std::strerror(errno)
                 << " (needs root and a file system with attributes)";
  EXPECT_EQ(play_in(top_ / "play"), 1);
  EXPECT_NE(final_screen().find("(ERR=70)"), std::string::npos) << final_screen();
  EXPECT_EQ(slurp(file), stored);
}

// A damaged file stops the start; the next battles' results are not at risk
// because none is played.
TEST(DamagedResultsFile, RecordCutShortStopsTheStartWithError62) {
  struct Case {
    const char* why;
    std::string bytes;
  };
  const Case cases[] = {
      {"three numbers after the last line end", "37,64,7,100,40\r\n1,2,3\r\n"},
      {"a last line without its fifth number", "37,64,7,100,40\r\n1,2,3,4,\r\n"},
      // Line ends are skipped before a number, so the empty item takes the
      // next record's first number and the file ends one number short.
      {"an empty last item", "37,64,7,100,\r\n1,2,3,4,5\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Scenario s = run_headless(kOneBattle, "00:00:00", c.bytes);
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.row("final", 23).find("(ERR=62)"), std::string::npos) << s.row("final", 23);
    EXPECT_EQ(s.kiroku(), c.bytes);
  }
}

// A store killed in the middle of its line (a power cut) left its start with
// no line end: the game still starts, does not show it, and the next store
// cuts it off, so the file is whole again.
TEST(DamagedResultsFile, UnfinishedLastLineIsLeftOutAndCutOff) {
  Scenario s = run_headless("<RET><RET>3<snap:history>3" + std::string(kOneBattle).substr(10),
                            "00:00:00", "1,2,3,4,5\r\n1,10");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.text_at("history", 2, 1, 15), " 1             ");
  EXPECT_EQ(s.row("history", 3), "");
  EXPECT_EQ(s.kiroku(), "1,2,3,4,5\r\n" + std::string(kStoredLine));
}

// Odd items count by their leading numeric part, in the viewer and for the
// start-up count; a battle's result then goes after them untouched.
TEST(DamagedResultsFile, OddItemsReadByTheirLeadingNumbers) {
  const std::string stored = "12abc,+3,1.5e1x,-0,7d1\r\nx,,.5,9 9,80\r\n";
  Scenario s = run_headless("<RET><RET>3<snap:history>3" + std::string(kOneBattle).substr(10),
                            "00:00:00", stored);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.text_at("history", 2, 1, 71),
            " 12            3             15            0             70            ");
  EXPECT_EQ(s.text_at("history", 3, 1, 71),
            " 0             0             .5            9             80            ");
  EXPECT_EQ(s.kiroku(), stored + kStoredLine);
}

}  // namespace
}  // namespace escort::testing
