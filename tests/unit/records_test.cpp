#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <string>

#include "fake_host.h"
#include "fatal_number.h"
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
    EXPECT_EQ(result_line(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4]), c.line);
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
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ResultRecord> got = parse_results(c.bytes);
    ASSERT_EQ(got.size(), c.records.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      const ResultRecord& r = got[i];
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
    std::vector<ResultRecord> got = parse_results(item + ",0,0,0,0\r\n");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got[0].turns), std::bit_cast<std::uint32_t>(want));
  }
}

TEST(ReadingRule, RecordCutShortIsError62) {
  for (const char* bytes : {"1,2,3,4\r\n", "1,2,3,4,5\r\n6", "1,2,3,4,\r\n", "1,2,3,4,5\r\n7,8,"}) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(fatal_number([&] { parse_results(bytes); }), 62);
  }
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
};

TEST_F(ResultsFile, StoreCreatesTheFileAndAppendsOneLinePerBattle) {
  battle(37, 64, 7, 0, 3);
  store_result(g);
  EXPECT_EQ(read_file(kResultsFile), "37,64,7,100,40\r\n");
  battle(12, 100, 10, 5, 0);  // U-boat 2 sunk, U-boat 1 untouched
  store_result(g);
  EXPECT_EQ(read_file(kResultsFile), "37,64,7,100,40\r\n12,100,10,0,100\r\n");
  std::vector<ResultRecord> back = read_results();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].turns, 12);
  EXPECT_EQ(back[1].damage2, 100);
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
    EXPECT_EQ(read_results().size(), 2u) << old;
  }
}

TEST_F(ResultsFile, ReadingADeviceWithoutEndIsError57) {
  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  std::filesystem::create_symlink("/dev/zero", kResultsFile);
  EXPECT_EQ(fatal_number([] { read_results(); }), 57);
}

TEST_F(ResultsFile, MissingFileIsError53) {
  EXPECT_EQ(fatal_number([] { read_results(); }), 53);
}

TEST_F(ResultsFile, StoreIntoAVanishedDirectoryIsError76) {
  std::filesystem::create_directory("gone");
  std::filesystem::current_path("gone");
  std::filesystem::remove(dir_ / "gone");
  battle(1, 100, 10, 5, 5);
  EXPECT_EQ(fatal_number([&] { store_result(g); }), 76);
}

TEST_F(ResultsFile, StoreOnAFullDiskIsError61) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  std::filesystem::create_symlink("/dev/full", kResultsFile);
  battle(1, 100, 10, 5, 5);
  EXPECT_EQ(fatal_number([&] { store_result(g); }), 61);
}

TEST_F(ResultsFile, StoreIntoAReadOnlyFileIsError70) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anything";
  write_file(kResultsFile, "");
  std::filesystem::permissions(kResultsFile, std::filesystem::perms::owner_read);
  battle(1, 100, 10, 5, 5);
  EXPECT_EQ(fatal_number([&] { store_result(g); }), 70);
}

TEST_F(ResultsFile, ResultsFileThatIsADirectoryIsADeviceFault) {
  std::filesystem::create_directory(kResultsFile);
  EXPECT_EQ(fatal_number([] { read_results(); }), 57);
  battle(1, 100, 10, 5, 5);
  EXPECT_EQ(fatal_number([&] { store_result(g); }), 57);
}

}  // namespace
}  // namespace escort
