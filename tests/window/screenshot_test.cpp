// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/sdl/screenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "in_temp_dir.h"
#include "platform/common/png_writer.h"

namespace escort {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Checks the naming and writing of screenshots: a stem from the date and time, the first free name
// in the directory, and an RGB picture saved as PNG. The fixture holds a temporary directory, one
// fixed time and a patterned picture, so each save() asks for the same stem and only what already
// lies in the directory changes the result. Success returns the bare file name; failure returns
// nothing, fills the error text and must leave no file.
std::tm local(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0: December 2026 is stored as 126 and 11.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(ScreenshotStem, CarriesDateAndTimeWithLeadingZeros) {
  EXPECT_EQ(screenshot_stem(local(2026, 12, 20, 23, 15, 1)), "escort-20261220-231501");
  EXPECT_EQ(screenshot_stem(local(2027, 1, 5, 9, 7, 3)), "escort-20270105-090703");
  EXPECT_EQ(screenshot_stem(local(2027, 1, 1, 0, 0, 0)), "escort-20270101-000000");
}

// A fresh directory with some names already taken.
class SaveScreenshot : public ::testing::Test {
 protected:
  // The cast keeps the low byte: index 37 gives 259, stored as 3. Since 7 is odd, all 256 byte
  // values occur before the pattern repeats.
  void SetUp() override {
    // A picture with something in it, so a blank file cannot pass.
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7);
  }

  // The temporary stream closes at the end of the statement, so the text is in the file before
  // save() runs.
  void occupy(const std::string& name) { std::ofstream(dir / name) << "someone else's"; }
  std::string contents(const std::string& name) {
    std::ifstream in(dir / name);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::optional<std::string> save(std::string* error = nullptr) {
    return save_screenshot(dir.string(), when, rgb.data(), kW, kH, error);
  }

  static constexpr int kW = 64, kH = 40;
  // Must stay declared before dir, which is initialised from its path.
  TempDir tmp{"escort-shot"};
  fs::path dir = tmp.path();
  std::tm when = local(2026, 12, 20, 23, 15, 1);
  std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(kW * kH * 3);
};

TEST_F(SaveScreenshot, WritesThePicturePixelForPixel) {
  const auto name = save();
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, "escort-20261220-231501.png");
  std::vector<std::uint8_t> back;
  int w = 0, h = 0;
  ASSERT_TRUE(read_png_rgb((dir / *name).string(), back, w, h));
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  EXPECT_EQ(back, rgb);
}

struct TakenCase {
  const char* what;
  std::vector<std::string> taken;
  std::string expected;
};

void PrintTo(const TakenCase& c, std::ostream* os) { *os << c.what; }

// SaveScreenshot already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SaveScreenshotTaken : public SaveScreenshot,
                            public ::testing::WithParamInterface<TakenCase> {};

TEST_P(SaveScreenshotTaken, TakesTheFirstFreeNameAndLeavesOthersAlone) {
  for (const std::string& name : GetParam().taken) occupy(name);
  const auto name = save();
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, GetParam().expected);
  for (const std::string& taken : GetParam().taken) EXPECT_EQ(contents(taken), "someone else's");
}

// The plain name is tried first, then -2, -3 and so on. With only -2 taken, the plain name is
// still free and wins.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveScreenshotTaken,
    ::testing::Values(TakenCase{"SecondInTheSameSecond",
                                {"escort-20261220-231501.png"},
                                "escort-20261220-231501-2.png"},
                      TakenCase{"ThirdInTheSameSecond",
                                {"escort-20261220-231501.png", "escort-20261220-231501-2.png"},
                                "escort-20261220-231501-3.png"},
                      TakenCase{"GapIsFilledFirst",
                                {"escort-20261220-231501-2.png"},
                                "escort-20261220-231501.png"},
                      TakenCase{"OtherSecondsDoNotCount",
                                {"escort-20261220-231500.png"},
                                "escort-20261220-231501.png"}),
    [](const ::testing::TestParamInfo<TakenCase>& info) { return std::string(info.param.what); });

// The link itself makes the name taken, although fs::exists follows links and would report false
// for it. The save moves on to -2, and the link's target must not appear.
TEST_F(SaveScreenshot, NeverWritesThroughALink) {
  // A dangling link under the name: following it would create its target.
  fs::create_symlink(dir / "elsewhere.png", dir / "escort-20261220-231501.png");
  const auto name = save();
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, "escort-20261220-231501-2.png");
  EXPECT_FALSE(fs::exists(dir / "elsewhere.png"));
}

TEST_F(SaveScreenshot, ADirectoryByThatNameIsSkipped) {
  fs::create_directory(dir / "escort-20261220-231501.png");
  const auto name = save();
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, "escort-20261220-231501-2.png");
}

// A missing directory must end the search with an error, not count as a taken name and lead on to
// -2; the error text names the path that was tried.
TEST_F(SaveScreenshot, AMissingDirectoryIsAnErrorAndLeavesNothing) {
  std::string error;
  const auto name = save_screenshot((dir / "gone").string(), when, rgb.data(), kW, kH, &error);
  EXPECT_FALSE(name);
  EXPECT_NE(error.find("gone/escort-20261220-231501.png"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(SaveScreenshot, AFailedWriteLeavesNoFile) {
  // The PNG writer refuses a picture without pixels.
  std::string error;
  const auto name = save_screenshot(dir.string(), when, rgb.data(), 0, 0, &error);
  EXPECT_FALSE(name);
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
}  // namespace escort
