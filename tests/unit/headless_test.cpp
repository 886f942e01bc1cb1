// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "in_temp_dir.h"
#include "platform/common/png_writer.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/snapshot.h"
#include "screen/frame.h"
#include "screen/screen.h"
#include "screen/text_codec.h"

namespace escort {
namespace {

using testing::TempDir;

// Checks the text and attribute snapshots of a screen, first on cell grids filled by hand, then
// through a headless host that drives a real Screen. In the host tests a key script or a pause
// goes in, the screen is drawn between calls, and the files the host leaves in a temporary
// directory are read back. The order of drawing and asking matters, because a snapshot shows the
// screen as it stands when the host takes it.
std::vector<Cell> blank_grid() { return std::vector<Cell>(kTextRows * kTextCols); }

// Splits at '\n' and drops it: "a\n\nb\n" gives "a", "" and "b". At the end start is one past the
// last line end, so leftover text fails the check instead of vanishing.
std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t end; (end = s.find('\n', start)) != std::string::npos; start = end + 1)
    out.push_back(s.substr(start, end - start));
  EXPECT_EQ(start, s.size()) << "the last line has no line end";
  return out;
}

TEST(Snapshot, TextWritesCharactersOnceAndHalvesAsBlanks) {
  std::vector<Cell> grid = blank_grid();
  // Rows and columns count from 1 here, so (2, 80) is grid index 159.
  auto put = [&](int row, int col, std::uint8_t b, CellKind k) {
    grid[(row - 1) * kTextCols + (col - 1)] = {b, 7, k};
  };
  Bytes star = "☆"_sj;
  auto lead = static_cast<std::uint8_t>(star[0]), trail = static_cast<std::uint8_t>(star[1]);
  put(1, 1, lead, CellKind::Lead);
  put(1, 2, trail, CellKind::Trail);
  put(1, 3, 'A', CellKind::Single);
  put(1, 5, lead, CellKind::Orphan);  // the trail was overwritten
  put(1, 6, 'B', CellKind::Single);
  put(1, 8, trail, CellKind::Orphan);
  put(1, 9, 0xCD, CellKind::Single);  // half-width ﾍ
  put(2, 80, lead, CellKind::Lead);   // no room for the trail
  put(3, 80, 'z', CellKind::Single);
  put(4, 1, ' ', CellKind::Single);

  std::vector<std::string> lines = lines_of(snapshot_text(grid.data()));
  ASSERT_EQ(lines.size(), 25u);
  // Column 4 and the orphan in 5 are the two blanks after A, columns 7 and 8 the two after B.
  EXPECT_EQ(lines[0], "☆A  B  ﾍ");
  // The lead in column 80 turns into a blank, and blanks at the end of a row are dropped.
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], std::string(79, ' ') + "z");
  EXPECT_EQ(lines[3], "");
}

TEST(Snapshot, AttrIsOneBase32DigitPerCell) {
  std::vector<Cell> grid = blank_grid();
  grid[0].attr = 0;
  grid[1].attr = 15;
  grid[2].attr = 31;
  grid[79].attr = 12;
  grid[24 * kTextCols].attr = 11;
  std::vector<std::string> lines = lines_of(snapshot_attr(grid.data()));
  ASSERT_EQ(lines.size(), 25u);
  for (const auto& l : lines) EXPECT_EQ(l.size(), 80u);
  // Digits run from 0 to 9, then a to v: 12 is c, 15 is f, 31 is v. Untouched cells have attribute
  // 7, and 3 + 76 + 1 makes 80.
  EXPECT_EQ(lines[0], "0fv" + std::string(76, '7') + "c");
  EXPECT_EQ(lines[24], "b" + std::string(79, '7'));
}

// A host over a real screen, snapshots in a temporary directory.
class HeadlessHostTest : public ::testing::Test {
 protected:
  // A missing file reads as an empty string, so absence is tested with exists().
  std::string read(const std::string& file) const {
    std::ifstream in(dir / file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& file) const { return std::filesystem::exists(dir / file); }

  TempDir tmp{"escort-host"};
  // Initialised from tmp, so it must stay declared after it.
  std::filesystem::path dir = tmp.path();
};

TEST_F(HeadlessHostTest, KeysComeOneAtATimeAndSnapshotsAtTheNextAsk) {
  HeadlessHost host(parse_key_script("a<UP><snap:mid>c"), {}, dir);
  Screen screen(host);
  screen.init_screen();
  EXPECT_EQ(screen.inkey(), "a");
  host.flush_keys();  // nothing is waiting, so nothing is lost
  // The length is given because the string starts with a NUL byte, which would otherwise end it at
  // once.
  EXPECT_EQ(screen.inkey(), std::string("\0H", 2));
  EXPECT_FALSE(exists("mid.txt"));
  // Drawn after <UP> was taken but before the next ask, so it must appear in mid.txt.
  screen.locate(3, 5);
  screen.print_line("敵潜"_sj);
  EXPECT_EQ(screen.inkey(), "c");
  EXPECT_EQ(lines_of(read("mid.txt"))[2], "    敵潜");
  EXPECT_TRUE(exists("mid.attr"));
  EXPECT_EQ(host.keys_taken(), 3);

  try {
    screen.inkey();
    ADD_FAILURE() << "no ProgramExit when the keys ran out";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 3);
  }
  // Nothing was drawn after c, so the picture written when the keys ran out equals mid.
  EXPECT_EQ(read("final.txt"), read("mid.txt"));
  EXPECT_EQ(host.keys_taken(), 3);
}

TEST_F(HeadlessHostTest, ClockIsFixedAndTimeDoesNotPass) {
  HeadlessHost host({}, {12, 34, 56, 0}, dir);
  Screen screen(host);
  screen.init_screen();
  screen.pause(3000, 1000000);
  EXPECT_EQ(screen.clock_text(), "12:34:56");
  EXPECT_EQ(screen.stats().pause_counts, 3000);
}

TEST_F(HeadlessHostTest, SnapPausesNamesEveryPauseInOrder) {
  HeadlessHost host({}, {}, dir, true);
  Screen screen(host);
  screen.init_screen();
  screen.print_line("one"_sj);
  screen.pause(2000, 50);
  screen.print_line("two"_sj);
  // A pause of no length is a pause all the same.
  screen.pause(300, 0);
  EXPECT_EQ(lines_of(read("pause-1.txt"))[0], "one");
  EXPECT_EQ(lines_of(read("pause-2.txt"))[1], "two");
  EXPECT_TRUE(exists("pause-2.png"));
  EXPECT_FALSE(exists("pause-3.txt"));

  HeadlessHost quiet({}, {}, dir / "quiet");
  // Must exist before the check below, since is_empty throws on a missing path.
  std::filesystem::create_directory(dir / "quiet");
  Screen other(quiet);
  other.pause(2000, 50);
  EXPECT_TRUE(std::filesystem::is_empty(dir / "quiet"));
}

TEST_F(HeadlessHostTest, FinishWritesFinalOnceAndThePngIsTheFrame) {
  HeadlessHost host({}, {}, dir);
  Screen screen(host);
  screen.init_screen();
  screen.set_text_color(15);
  screen.locate(1, 1);
  screen.print_line("ﾍｯｼﾞﾎｯｸﾞ"_sj);
  screen.fill_box(0, 100, 639, 150, 2);
  host.finish(screen);
  // With the file gone, a second finish that wrote again would bring it back.
  std::filesystem::remove(dir / "final.txt");
  host.finish(screen);
  EXPECT_FALSE(exists("final.txt"));

  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(read_png_rgb((dir / "final.png").string(), rgb, w, h));
  ASSERT_EQ(w, kPlaneWidth);
  ASSERT_EQ(h, kPlaneHeight);
  FrameComposer composer;
  composer.compose_full(screen);
  EXPECT_TRUE(rgb == composer.rgb());
  EXPECT_EQ(lines_of(read("final.attr"))[0].substr(0, 9), "ffffffff7");
}

}  // namespace
}  // namespace escort
