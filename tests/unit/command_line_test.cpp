// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/common/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace escort {
namespace {

// One option of each kind: a free value, a choice between the words separated by "|", and a flag,
// marked by an empty value name.
constexpr OptionSpec kOptions[] = {
    {"--keys", "FILE", "the key script"},
    {"--lang", "ja|en", "the language"},
    {"--fast", "", "a flag"},
};

// The options as "name=value;..." in name order, or "error: WHAT".
std::string parsed(const std::vector<std::string>& args) {
  // The first entry stands for the program name and is not parsed as an option. The pointers refer
  // to the strings in args, which outlive the parse.
  std::vector<const char*> argv{"prog"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  try {
    // Only UsageError is turned into text; another exception would leave the helper and fail the
    // test.
    CommandLine line = parse_command_line(kOptions, static_cast<int>(argv.size()), argv.data());
    std::string out;
    for (const OptionSpec& o : kOptions)
      if (std::optional<std::string> v = line.value(o.name))
        out += std::string(o.name) + "=" + *v + ";";
    return out;
  } catch (const UsageError& e) {
    return std::string("error: ") + e.what();
  }
}

TEST(CommandLine, OptionsFlagsAndTheirMistakes) {
  // A value given with "=" runs from the first "=" to the end, so "--keys=a=b.txt" yields
  // "a=b.txt". "--keys=" is a valid empty value, unlike a bare "--keys", which lacks one. A flag
  // that is present has an empty value and so shows as "--fast=;".
  const struct {
    std::vector<std::string> args;
    const char* result;
  } cases[] = {
      {{}, ""},
      {{"--keys", "a.txt", "--fast"}, "--keys=a.txt;--fast=;"},
      {{"--keys=a=b.txt"}, "--keys=a=b.txt;"},
      {{"--keys="}, "--keys=;"},
      // The next argument is the value, whatever it looks like.
      {{"--keys", "--fast"}, "--keys=--fast;"},
      // Twice is refused, as an unknown option is: which one was meant?
      {{"--keys", "a", "--keys", "b"}, "error: --keys is given more than once"},
      {{"--fast", "--fast"}, "error: --fast is given more than once"},
      {{"--lang=en", "--lang", "en"}, "error: --lang is given more than once"},
      {{"--lang", "en"}, "--lang=en;"},
      {{"--lang=ja"}, "--lang=ja;"},
      {{"--lang", "fr"}, "error: --lang takes ja or en, not \"fr\""},
      {{"--lang", ""}, "error: --lang takes ja or en, not \"\""},
      {{"--keys"}, "error: --keys needs a value (FILE)"},
      {{"--fast=1"}, "error: --fast takes no value"},
      {{"--slow"}, "error: unknown option \"--slow\""},
      {{"--slow=1"}, "error: unknown option \"--slow=1\""},
      {{"-k"}, "error: unknown option \"-k\""},
      {{"file.txt"}, "error: unexpected argument \"file.txt\""},
      {{"--keys", "a", "b"}, "error: unexpected argument \"b\""},
  };
  for (const auto& c : cases) {
    // The joined arguments only label a failure.
    std::string args;
    for (const auto& a : c.args) args += a + " ";
    EXPECT_EQ(parsed(c.args), c.result) << args;
  }
}

TEST(CommandLine, UsageAndHelpNameEveryOption) {
  EXPECT_EQ(usage_line("prog", kOptions), "usage: prog [--keys FILE] [--lang ja|en] [--fast]\n");
  // The descriptions line up two spaces after the longest option, "--lang ja|en".
  EXPECT_EQ(help_text("prog", "Does things.", kOptions),
            "usage: prog [--keys FILE] [--lang ja|en] [--fast]\n"
            "\n"
            "Does things.\n"
            "\n"
            "  --keys FILE   the key script\n"
            "  --lang ja|en  the language\n"
            "  --fast        a flag\n");
}

// Options enough that the usage and a help go past a terminal's 80 columns.
constexpr OptionSpec kManyOptions[] = {
    {"--keys", "FILE", "the key script"},
    {"--clock", "HH:MM:SS",
     "the time of day until the script sets it, in hours, minutes "
     "and seconds of a clock"},
    {"--snap-dir", "DIR", "where snapshots go"},
    {"--lang", "ja|en", "the language"},
    {"--snap-pauses", "", "a flag"},
};

TEST(CommandLine, UsageAndHelpWrapAtEightyColumnsUnderTheirOwnColumn) {
  // The first line is 79 columns wide, and adding " [--snap-pauses]" would make it 95. The rest is
  // indented by 15, the width of "usage: program ".
  EXPECT_EQ(usage_line("program", kManyOptions),
            "usage: program [--keys FILE] [--clock HH:MM:SS] [--snap-dir DIR] [--lang ja|en]\n"
            "               [--snap-pauses]\n");
  const std::string help = help_text("program", "Does things.", kManyOptions);
  // Only the lines around the wrapped description are compared. Its first line also ends at column
  // 79, so "and" has to move down, to column 21 where the descriptions start.
  EXPECT_NE(
      help.find("\n"
                "  --clock HH:MM:SS  the time of day until the script sets it, in hours, minutes\n"
                "                    and seconds of a clock\n"
                "  --snap-dir DIR    where snapshots go\n"),
      std::string::npos)
      << help;
}

// Text in double quotes.
std::string in_quotes(const std::string& text) {
  // Adds the quotes but escapes nothing, so an expected text must be passed in already escaped.
  std::string out(1, '"');
  out += text;
  out += '"';
  return out;
}

std::string repeated(const std::string& text, int times) {
  // Repeats a whole byte sequence, as a character outside ASCII or an escape needs; zero times
  // gives an empty string.
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(CommandLine, QuotedTextIsShortAndOneLine) {
  // The escaped forms are built beside the raw kanji. A NUL becomes four characters and a kanji
  // six, so twenty of each make 80 + 120 = 200 bytes: forty characters that meet both limits
  // exactly.
  std::string twenty_nuls, twenty_kanji, twenty_escaped;
  for (int i = 0; i < 20; ++i) {
    twenty_nuls += "\\x00";
    twenty_kanji += "敵";
    twenty_escaped += "\\u6575";
  }
  // A cut is shown by "..." outside the closing quote, so it can't be mistaken for quoted text.
  // The string with a NUL inside is given its length, since it would otherwise end at the NUL. The
  // bytes ed a0 80 would encode a surrogate, which UTF-8 does not allow, so they are escaped one
  // by one.
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"abc", "\"abc\""},
      {"", "\"\""},
      {std::string("a\0b", 3), "\"a\\x00b\""},
      {"tab\there\nnew", "\"tab\\x09here\\x0anew\""},
      {"\x1b[31m", "\"\\x1b[31m\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"\x7f", "\"\\x7f\""},
      // Every other character by its code point: invisible ones, ones that
      // look like ASCII, and all the rest.
      {"ä敵", "\"\\u00e4\\u6575\""},
      {"a\u00a0b", "\"a\\u00a0b\""},
      {"\u200b", "\"\\u200b\""},
      {"\u202eevil", "\"\\u202eevil\""},
      {"\uff1c", "\"\\uff1c\""},
      {"\U0001f600", "\"\\U0001f600\""},
      // Bytes that are no UTF-8, and C1 controls, byte by byte.
      {"\xff\xc3", "\"\\xff\\xc3\""},
      {"\xc2\x85", "\"\\xc2\\x85\""},
      {"\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},
      {std::string(40, 'x'), in_quotes(std::string(40, 'x'))},
      {std::string(41, 'x'), in_quotes(std::string(40, 'x')) + "..."},
      // Forty characters, not forty bytes.
      {std::string(20, '\0') + twenty_kanji + "敵",
       in_quotes(twenty_nuls + twenty_escaped) + "..."},
      // And at most 200 bytes of them: twenty characters of ten.
      {repeated("\U0001f600", 21), in_quotes(repeated("\\U0001f600", 20)) + "..."},
  };
  for (const auto& c : cases) EXPECT_EQ(quote_text(c.text), c.quoted) << c.text;
}

}  // namespace
}  // namespace escort
