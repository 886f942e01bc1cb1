// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "screen/text_codec.h"

#include <gtest/gtest.h>

#include "escort_tables.h"
#include "screen/frame.h"

namespace escort {
namespace {

struct CodecCase {
  const char* utf8;
  const char* sjis;
};

// Texts of the game and what the text grid must hold for them.
const CodecCase kGameTexts[] = {
    {"ﾍｯｼﾞﾎｯｸﾞ", "\xCD\xAF\xBC\xDE\xCE\xAF\xB8\xDE"},
    {"☆", "\x81\x99"},
    {"★◎○●", "\x81\x9A\x81\x9D\x81\x9B\x81\x9C"},
    {"ズシ～～ン", "\x83\x59\x83\x56\x81\x60\x81\x60\x83\x93"},
    {"Ｕボ－ト", "\x82\x74\x83\x7B\x81\x7C\x83\x67"},
    {"ファイル･ディスク", "\x83\x74\x83\x40\x83\x43\x83\x8B\xA5\x83\x66\x83\x42\x83\x58\x83\x4E"},
    {"敵潜##との距離  ### m", "\x93\x47\x90\xF6##\x82\xC6\x82\xCC\x8B\x97\x97\xA3  ### m"},
    {"(^.-)-☆", "(^.-)-\x81\x99"},
    {"もう一度　やりますか(Y/N)",
     "\x82\xE0\x82\xA4\x88\xEA\x93\x78\x81\x40\x82\xE2\x82\xE8\x82\xDC"
     "\x82\xB7\x82\xA9(Y/N)"},
    {"", ""},
};

TEST(TextCodec, GameTextsConvertBothWays) {
  for (const auto& c : kGameTexts) {
    EXPECT_EQ(sjis(c.utf8), c.sjis) << c.utf8;
    EXPECT_EQ(utf8_of(c.sjis), c.utf8) << c.utf8;
  }
}

TEST(TextCodec, WidthIsTheByteCount) {
  EXPECT_EQ(sjis("ﾍｯｼﾞﾎｯｸﾞ残数").size(), 12u);
  EXPECT_EQ("（現在：### ｍ）"_sj.size(), 16u);
}

struct BrokenCase {
  const char* in;
  const char* out;
};

TEST(TextCodec, WhatHasNoFormBecomesOneQuestionMarkEach) {
  const BrokenCase cases[] = {
      {"a\xF0\x9F\x98\x80z", "a?z"},  // beyond the BMP: one mark for the character
      {"\xFF", "?"},                  // not UTF-8
      {"\xE3\x81", "??"},             // cut short
      {"\xC0\xAF", "??"},             // overlong
      {"\xED\xA0\x80", "???"},        // a surrogate
      {"\x80", "?"},                  // a continuation byte alone
      {"\xF0\x80\x81\x81", "????"},   // overlong in four bytes
      {"\xF4\x90\x80\x80", "????"},   // beyond U+10FFFF
      {"\xF4\x8F\xBF\xBF", "?"},      // U+10FFFF itself: one character
      {"€", "?"},                     // not in code page 932
      {"①", "?"},                     // NEC special row: the font has no glyph
  };
  for (const auto& c : cases) EXPECT_EQ(sjis(c.in), c.out) << c.in;
  // Cut short by the end of the view, whatever the bytes after it.
  EXPECT_EQ(sjis(std::string_view("\xE8\x89\xA6", 2)), "??");
}

TEST(TextCodec, Utf8InTheShortestForm) {
  struct Case {
    std::uint32_t u;
    const char* utf8;
  } cases[] = {{0x7F, "\x7F"},
               {0x80, "\xC2\x80"},
               {0x7FF, "\xDF\xBF"},
               {0x800, "\xE0\xA0\x80"},
               {0xFFFF, "\xEF\xBF\xBF"},
               {0x10000, "\xF0\x90\x80\x80"},
               {0x1F600, "\xF0\x9F\x98\x80"},
               {0x10FFFF, "\xF4\x8F\xBF\xBF"}};
  for (const auto& c : cases) {
    std::string out;
    append_utf8(out, c.u);
    EXPECT_EQ(out, c.utf8) << std::hex << c.u;
  }
}

TEST(TextCodec, BrokenShiftJisBecomesQuestionMarks) {
  const BrokenCase cases[] = {
      {"\x81", "?"},            // a lead byte at the end
      {"\x81 A", "? A"},        // a lead byte before a byte that cannot follow it
      {"\x80\xA0\xFD", "???"},  // bytes without a character
      {"\x82\xA0\x81", "\xE3\x81\x82?"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_of(c.in), c.out);
}

// Everything the codec lets onto the screen can be drawn: a double-byte
// character has a 16 x 16 glyph, a printable single byte an 8 x 16 one.
TEST(TextCodec, EveryConvertibleCharacterHasAGlyph) {
  int doubles = 0;
  for (unsigned u = 0x20; u < 0x10000; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    std::string utf8;
    append_utf8(utf8, u);
    Bytes b = sjis(utf8);
    if (b.size() == 2) {
      ++doubles;
      auto lead = static_cast<std::uint8_t>(b[0]), trail = static_cast<std::uint8_t>(b[1]);
      ASSERT_TRUE(full_glyph(lead, trail)) << std::hex << "U+" << u;
      EXPECT_EQ(sjis(utf8_of(b)), b) << std::hex << "U+" << u;
    } else {
      ASSERT_EQ(b.size(), 1u);
      if (b != "?" && u != 0x7F) {
        EXPECT_TRUE(half_glyph(static_cast<std::uint8_t>(b[0]))) << std::hex << "U+" << u;
      }
    }
  }
  // The JIS X 0208 set: 6879 characters; the page's font has those of its
  // texts only, some hundreds.
  EXPECT_GE(doubles, tables::kWholeFont ? 6879 : 200);
}

TEST(TextCodec, HalfWidthKatakanaAndAsciiHaveGlyphs) {
  for (int b = 0x20; b <= 0x7E; ++b) EXPECT_TRUE(half_glyph(static_cast<std::uint8_t>(b))) << b;
  for (int b = 0xA1; b <= 0xDF; ++b) EXPECT_TRUE(half_glyph(static_cast<std::uint8_t>(b))) << b;
  EXPECT_FALSE(half_glyph(0x80));
  EXPECT_FALSE(half_glyph(0x07));
}

}  // namespace
}  // namespace escort
