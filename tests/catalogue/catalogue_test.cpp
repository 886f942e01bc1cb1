// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The build-time check of po/en.po: reading PO files, finding the game's
// texts in its sources, and refusing catalogues that would break a screen.
#include "catalogue.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "in_temp_dir.h"

namespace escort::catalogue {
namespace {

const std::string kHeader =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

// Ends every element with a newline, so the element at index n becomes line n + 1 of the source,
// matching the numbers written beside the list.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST(ReadPo, EntriesWithTheirEscapesContinuationsAndFlags) {
  std::vector<PoEntry> e = read_po(kHeader +
                                   "# a comment\n"
                                   "#, fuzzy, c-format\n"
                                   "msgid \"直進\"\n"
                                   "msgstr \"Mid\"\n"
                                   "\n"
                                   "#. for the translator\n"
                                   "msgid \"\"\n"
                                   "\"敵潜\\\"##\\\"\"\n"
                                   "msgstr \"Sub \\\\ \\t\\101\\x42\"\n"
                                   "  \" end\"\n"
                                   "\n"
                                   "#~ msgid \"old\"\n"
                                   "#~ msgstr \"gone\"\n");
  // The three are the header, 直進 and 敵潜. Entries commented out with #~ are skipped altogether.
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].msgid, "");
  EXPECT_EQ(e[0].msgstr, "Content-Type: text/plain; charset=UTF-8\n");
  EXPECT_EQ(e[1].msgid, "直進");
  EXPECT_EQ(e[1].msgstr, "Mid");
  EXPECT_EQ(e[1].line, 7);
  EXPECT_TRUE(e[1].fuzzy);
  // An empty msgid with a continuation is an ordinary entry, not a second header, because the
  // pieces are joined before the msgid counts as empty.
  EXPECT_EQ(e[2].msgid, "敵潜\"##\"");
  // Octal \101 is 65, the letter A, and hexadecimal \x42 is 66, the letter B. The indented
  // continuation is joined with nothing in between; the blank before "end" comes from inside its
  // quotes.
  EXPECT_EQ(e[2].msgstr, "Sub \\ \tAB end");
  EXPECT_FALSE(e[2].fuzzy);  // a flag belongs to the entry after it only
}

// Reading accepts contexts and plural forms and only marks the entry. Refusing a context is left
// to check_catalogue, as the case "a context" further down shows.
TEST(ReadPo, ContextsAndPluralsAreMarked) {
  std::vector<PoEntry> e = read_po(kHeader +
                                   "msgctxt \"menu\"\n"
                                   "msgid \"a\"\n"
                                   "msgstr \"b\"\n\n"
                                   "msgid \"c\"\n"
                                   "msgid_plural \"cs\"\n"
                                   "msgstr[0] \"d\"\n"
                                   "msgstr[1] \"ds\"\n");
  ASSERT_EQ(e.size(), 3u);
  EXPECT_TRUE(e[1].has_context);
  EXPECT_EQ(e[1].msgid, "a");
  EXPECT_TRUE(e[2].has_plural);
}

TEST(ReadPo, BrokenFilesSayWhichLine) {
  struct Case {
    std::string text;
    int line;
  } cases[] = {
      {"msgid \"a\"\n", 1},                           // no msgstr
      {"msgstr \"a\"\n", 1},                          // no msgid
      {"msgid \"a\"\nmsgstr \"b\n", 2},               // unclosed
      {"msgid \"a\"\nmsgstr b\n", 2},                 // unquoted
      {"\n\"stray\"\n", 2},                           // continues nothing
      {"msgid \"a\"\nmsgstr \"\\q\"\n", 2},           // unknown escape
      {"msgid \"a\"\nmsgstr \"b\"\nfoo \"c\"\n", 3},  // unknown keyword
  };
  for (const auto& c : cases) {
    try {
      read_po(c.text);
      // Reached only when read_po accepts the broken text. Without it a case that throws nothing
      // would pass unnoticed.
      ADD_FAILURE() << "read: " << c.text;
    } catch (const PoError& e) {
      EXPECT_EQ(e.line, c.line) << c.text << ": " << e.what();
    }
  }
}

TEST(GameTexts, EveryLiteralBeyondAsciiWithItsLine) {
  const std::string source = joined({
      "#include \"screen/text_codec.h\"",                                     // 1
      "// \"直進\"_sj in a comment is no text",                               // 2
      "/* nor \"左舵\" in a block",                                           // 3
      "   comment */ g.print_at(1, 1, \"右舵\"_sj);",                         // 4
      "const char* k[] = {\"減速\", \"維持\", \"PUSH RETURN KEY\"};",         // 5
      "char q = '\"'; int n = 1'000; auto x = u8\"増速\";",                   // 6
      "g.print_at(2, 1, \"前半\"  // joined with the next",                   // 7
      "                 \"後半\"_sj);",                                       // 8
      "s = \"未定義(ERR=?\\?)\\u3042\"_sj; b = \"\\xEF\\xBB\\xBF\\u3042\";",  // 9
      "r = R\"x(生\"の)x\";",                                                 // 10
      "t = \"ascii \\\" only\";",                                             // 11
  });
  // Each source line tries one way to mislead a scanner that looks for quotes: comments, a quote
  // as a character literal, a digit separator, an encoding prefix, adjacent literals, escapes and
  // a raw string.
  std::vector<GameText> texts = game_texts(source, "f.cpp");
  std::vector<std::string> got;
  for (const GameText& t : texts) got.push_back(t.where + " " + t.text);
  EXPECT_EQ(got, (std::vector<std::string>{
                     "f.cpp:4 右舵",
                     "f.cpp:5 減速",
                     "f.cpp:5 維持",
                     "f.cpp:6 増速",
                     "f.cpp:7 前半後半",
                     "f.cpp:9 未定義(ERR=?\?)あ",
                     "f.cpp:10 生\"の",
                 }));
}

// A catalogue for the game texts below, with one entry changed per case.
std::vector<std::string> problems_with(const std::string& entries) {
  // One text without fields, one with two number fields, and one with a number and a text field.
  // Entries must cover all three, or a missing entry is reported besides the fault under test.
  const std::vector<GameText> game = {
      {"直進", "src/a.cpp:1"},
      {"敵潜##との距離  ### m", "src/a.cpp:2"},
      {"敵潜##ダメージ=  &  & ", "src/a.cpp:3"},
  };
  return check_catalogue(read_po(kHeader + entries), game, "en.po");
}

// Both sides take 21 cells, a full-width character counting 2 and an ASCII one 1, and both have
// the fields ## and ### in the same order.
const std::string kGoodDistance =
    "msgid \"敵潜##との距離  ### m\"\nmsgstr \"Sub## range     ### m\"\n\n";
// The English is shorter than the Japanese, 15 cells against 22, which is allowed. Only the fields
// ## and &  & have to match, blanks inside the text field included.
const std::string kGoodDamage = "msgid \"敵潜##ダメージ=  &  & \"\nmsgstr \"Sub## dmg  &  &\"\n\n";

std::string with_straight(const std::string& english) {
  return "msgid \"直進\"\nmsgstr \"" + english + "\"\n\n" + kGoodDistance + kGoodDamage;
}

TEST(CheckCatalogue, AGoodCatalogueHasNoProblems) {
  EXPECT_EQ(problems_with(with_straight("Mid")), std::vector<std::string>{});
  // Symbols of the JIS symbol rows may stand for words; the full width is allowed.
  EXPECT_EQ(problems_with(with_straight("★°")), std::vector<std::string>{});
  // Four letters fill exactly the 4 cells of 直進, the upper bound; "Ahead" with 5 is the first
  // length refused below.
  EXPECT_EQ(problems_with(with_straight("Mids")), std::vector<std::string>{});
}

// Apart from the two cases about width, each English stays within the 4 cells of 直進, so that its
// only problem is the character itself.
TEST(CheckCatalogue, RefusesEnglishThatWouldBreakTheScreen) {
  struct Case {
    const char* name;
    std::string entries;
    std::string problem;  // a part of the one problem reported
  } cases[] = {
      {"wider", with_straight("Ahead"),
       "en.po:5: \"Ahead\" takes 5 cells, its Japanese \"直進\" 4"},
      {"a symbol makes it wider", with_straight("★★★"), "takes 6 cells"},
      {"backslash", with_straight("a\\\\b"), "\\ shows as a yen sign"},
      {"tilde", with_straight("~"), "~ shows as an overline"},
      {"yen sign", with_straight("¥"), "the byte 0x5C"},
      {"overline", with_straight("‾"), "the byte 0x7E"},
      {"katakana", with_straight("ソ"), "\"ソ\" is not a symbol of the JIS symbol rows"},
      {"kanji", with_straight("左"), "\"左\" is not a symbol"},
      {"full-width letter", with_straight("Ａ"), "\"Ａ\" is not a symbol"},
      {"full-width digit", with_straight("１"), "\"１\" is not a symbol"},
      {"length mark", with_straight("ー"), "\"ー\" is not a symbol"},
      {"half-width katakana", with_straight("ｱ"), "\"ｱ\" is a half-width katakana"},
      {"no glyph", with_straight("é"), "\"é\" has no glyph"},
      {"control character", with_straight("a\\tb"), "a control character"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> p = problems_with(c.entries);
    // Exactly one problem shows that a fault sets off no second report. Being fatal, the assertion
    // also keeps p[0] from being read when the list is empty.
    ASSERT_EQ(p.size(), 1u) << c.name << ": " << ::testing::PrintToString(p);
    EXPECT_NE(p[0].find(c.problem), std::string::npos) << c.name << ": " << p[0];
  }
}

// Fields are compared by kind, width, order and number. Each English here stays within the 21
// cells of its Japanese, so no width problem joins the report.
TEST(CheckCatalogue, RefusesFormatsWhoseFieldsDiffer) {
  const std::string straight = "msgid \"直進\"\nmsgstr \"Mid\"\n\n";
  struct Case {
    const char* name;
    std::string distance;
    std::string problem;
  } cases[] = {
      {"narrower number", "Sub## range     ##  m", "the fields ##, ##, its Japanese ##, ###"},
      {"a text field for a number", "Sub## range    &  &",
       "the fields ##, &  &, its Japanese ##, ###"},
      {"order", "### m to sub##", "the fields ###, ##, its Japanese ##, ###"},
      {"one more", "Sub## # range  ### m", "the fields ##, #, ###"},
      {"one less", "Sub range      ### m", "the fields ###, its Japanese ##, ###"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> p =
        problems_with(straight + "msgid \"敵潜##との距離  ### m\"\nmsgstr \"" + c.distance +
                      "\"\n\n" + kGoodDamage);
    ASSERT_EQ(p.size(), 1u) << c.name << ": " << ::testing::PrintToString(p);
    EXPECT_NE(p[0].find(c.problem), std::string::npos) << c.name << ": " << p[0];
  }
  // The width of a text field counts its blanks.
  std::vector<std::string> p = problems_with(straight + kGoodDistance +
                                             "msgid \"敵潜##ダメージ=  &  & \"\n"
                                             "msgstr \"Sub## damage  = & &\"\n");
  // The field & & is 3 characters wide and the Japanese &  & is 4, so they differ although both
  // are text fields.
  ASSERT_EQ(p.size(), 1u) << ::testing::PrintToString(p);
  EXPECT_NE(p[0].find("the fields ##, & &, its Japanese ##, &  &"), std::string::npos) << p[0];
}

TEST(CheckCatalogue, RefusesMissingStaleAndUntranslatedEntries) {
  struct Case {
    const char* name;
    std::string entries;
    std::vector<std::string> problems;
  } cases[] = {
      {"a game text without its entry",
       kGoodDistance + kGoodDamage,
       {"src/a.cpp:1: \"直進\" has no entry in en.po"}},
      {"an entry for no game text",
       with_straight("Mid") + "msgid \"左舵\"\nmsgstr \"Port\"\n",
       {"en.po:14: \"左舵\" is not a text of the game"}},
      {"an empty msgstr", with_straight(""), {"en.po:5: \"直進\" has no English"}},
      {"fuzzy",
       "#, fuzzy\n" + with_straight("Mid"),
       {"en.po:6: \"直進\" is marked fuzzy: its English is not taken"}},
      {"twice",
       with_straight("Mid") + "msgid \"直進\"\nmsgstr \"Mid\"\n",
       {"en.po:14: \"直進\" has an entry already, at line 5"}},
      {"a context",
       "msgctxt \"x\"\n" + with_straight("Mid"),
       {"en.po:6: \"直進\" has a msgctxt, which the game never looks up"}},
  };
  for (const auto& c : cases) EXPECT_EQ(problems_with(c.entries), c.problems) << c.name;
}

TEST(CheckCatalogue, TheHeaderMustSayUtf8) {
  std::vector<PoEntry> e =
      read_po("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=EUC-JP\\n\"\n");
  EXPECT_EQ(check_catalogue(e, {}, "en.po"),
            std::vector<std::string>{"en.po:1: the header does not say charset=UTF-8"});
  // With no entry to point at, the message names the file without a line number.
  EXPECT_EQ(check_catalogue({}, {}, "en.po"),
            std::vector<std::string>{"en.po: no header entry (msgid \"\") with its charset"});
}

TEST(CheckCatalogue, EnglishThatIsNotUtf8) {
  std::vector<PoEntry> e = read_po("msgid \"直進\"\nmsgstr \"Mid\"\n");
  // Added by hand to the entries read, with 99 as its line so that the message can be traced to
  // it. The byte 0xFF never occurs in UTF-8.
  e.push_back({"敵潜##との距離  ### m", "Sub\xff", 99});
  std::vector<std::string> p =
      check_catalogue(e, {{"直進", "a:1"}, {"敵潜##との距離  ### m", "a:2"}}, "en.po");
  // Problems of entries come before that of the missing header. The bad English also lacks the
  // fields ## and ###, but only its encoding is reported.
  const std::vector<std::string> want = {
      "en.po:99: the English of \"敵潜##との距離  ### m\" is not valid UTF-8",
      "en.po: no header entry (msgid \"\") with its charset"};
  EXPECT_EQ(p, want);
}

TEST(GeneratedTable, HoldsTheTranslatedEntriesAsCppLiterals) {
  std::vector<PoEntry> e =
      read_po(kHeader + "msgid \"未定義(ERR=?\\?)\"\nmsgstr \"Undefined \\\"\\\\ (ERR=?\?)\"\n\n" +
              "#, fuzzy\nmsgid \"x\"\nmsgstr \"y\"\n");
  // Of the three entries read only one enters the table: the header and the fuzzy entry are left
  // out.
  EXPECT_NE(catalogue_header(e).find("std::array<Text, 1> kEnglish"), std::string::npos);
  std::string source = catalogue_source(e);
  EXPECT_NE(
      source.find("{\"未定義(ERR=\\077\\077)\",\n     \"Undefined \\042\\134 (ERR=\\077\\077)\"}"),
      std::string::npos)
      << source;
}

// The page's font: each character beyond ASCII of a text or of its
// English once, in code point order, and the full-width digits always.
TEST(ShownCharacters, EachCharacterOfTheTextsAndTheirEnglishOnce) {
  std::vector<PoEntry> e =
      read_po(kHeader + "msgid \"直進\"\nmsgstr \"→ Ahead\"\n\n" + "msgid \"左舵\"\nmsgstr \"\"\n");
  const std::string shown = shown_characters(e, {{"直進ｱ直", "a:1"}, {"左舵 OK", "a:2"}});
  // → comes from the English alone and ｱ from the game text alone, so both sources count. 直 occurs
  // three times and is listed once, and ASCII is dropped. ｱ (U+FF71) sorts after the full-width
  // digits (U+FF10 to U+FF19).
  EXPECT_EQ(shown, "→\n左\n直\n舵\n進\n０\n１\n２\n３\n４\n５\n６\n７\n８\n９\nｱ\n");
}

}  // namespace
}  // namespace escort::catalogue

namespace escort::catalogue {
namespace {

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// search in the expectations.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// make_catalogue as the build runs it: on a bad catalogue it says what is
// wrong, fails, and leaves no table behind.
TEST(MakeCatalogue, ABadCatalogueFailsAndWritesNoTable) {
  escort::testing::TempDir dir("escort-catalogue");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the command reads it.
  std::ofstream(dir.path() / "game.cpp") << "g.print_at(1, 1, \"直進\"_sj);\n"
                                            "g.print_at(2, 1, \"左舵\"_sj);\n";
  std::ofstream(dir.path() / "en.po") << kHeader << "msgid \"直進\"\nmsgstr \"Ahead\"\n";
  // Single quotes keep the shell from splitting or expanding a path with blanks or special
  // characters.
  auto quoted = [](const std::filesystem::path& p) {
    std::string q(1, '\'');
    return q.append(p.string()).append(1, '\'');
  };
  // The arguments are the catalogue, the output directory and the source to scan. Error output
  // goes to a file so that the messages can be checked.
  const std::string command = quoted(ESCORT_MAKE_CATALOGUE) + " " + quoted(dir.path() / "en.po") +
                              " " + quoted(dir.path()) + " " + quoted(dir.path() / "game.cpp") +
                              " 2>" + quoted(dir.path() / "err.txt");
  int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code. WEXITSTATUS means something only after a
  // normal exit, so this has to come first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::string err = slurp(dir.path() / "err.txt");
  EXPECT_NE(err.find("en.po:5: \"Ahead\" takes 5 cells"), std::string::npos) << err;
  EXPECT_NE(err.find("game.cpp:2: \"左舵\" has no entry"), std::string::npos) << err;
  EXPECT_NE(err.find("2 problem(s); the catalogue is refused"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "escort_catalogue.cpp"));

  // Opening the file again truncates it, and the same command then runs on a good catalogue. This
  // shows that the refusal above came from the catalogue and not from the way the tool was called.
  std::ofstream(dir.path() / "en.po")
      << kHeader << "msgid \"直進\"\nmsgstr \"Mid\"\n\nmsgid \"左舵\"\nmsgstr \"Port\"\n";
  EXPECT_EQ(std::system(command.c_str()), 0) << slurp(dir.path() / "err.txt");
  EXPECT_NE(slurp(dir.path() / "escort_catalogue.cpp").find("\"左舵\",\n     \"Port\""),
            std::string::npos);
  // Position 0 means the list starts with these characters. "Mid" and "Port" are ASCII and add
  // nothing to it.
  EXPECT_EQ(slurp(dir.path() / "escort_characters.txt").find("左\n直\n舵\n進\n０\n"), 0u);
}

// make_tables with the characters shown keeps their glyphs and no others,
// and stops on a character the screen cannot draw.
TEST(MakeTables, ThePagesFontHoldsTheCharactersShownOnly) {
  escort::testing::TempDir dir("escort-tables");
  auto quoted = [](const std::filesystem::path& p) {
    std::string q(1, '\'');
    return q.append(p.string()).append(1, '\'');
  };
  const std::string command = quoted(ESCORT_MAKE_TABLES) + " " + quoted(ESCORT_KANJI_FONT) + " " +
                              quoted(ESCORT_ROMAN_FONT) + " " + quoted(dir.path()) + " " +
                              quoted(dir.path() / "shown.txt") + " 2>" +
                              quoted(dir.path() / "err.txt");
  struct Case {
    const char* shown;
    int status;
    const char* says;
  };
  // An empty message is found in any output, so the first two cases check the exit status only.
  const Case cases[] = {
      {"艦\n", 0, ""},
      {"艦\n\xF0\x9F\x9A\xA2\n", 1, ""},  // beyond the screen's range
      {"艦\n①\n", 1, "U+2460 has no glyph on the screen"},
      {"艦\nA\n", 1, "shown.txt:2: not one character beyond ASCII"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    std::ofstream(dir.path() / "shown.txt", std::ios::binary) << c.shown;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_NE(slurp(dir.path() / "err.txt").find(c.says), std::string::npos)
        << slurp(dir.path() / "err.txt");
  }
  // The last case above failed, so the tool runs once more on a good list before its tables are
  // read.
  std::ofstream(dir.path() / "shown.txt", std::ios::binary) << "艦\n";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string tables = slurp(dir.path() / "escort_tables.cpp");
  // If the name is not in the file, find returns npos and substr throws, which fails the test.
  const std::string present = tables.substr(tables.find("kFullPresent"));
  // 艦 is row 20, cell 47: the one glyph left, and the one character the
  // codec turns into Shift-JIS beyond the single bytes.
  const std::size_t at = (20 - 1) * 94 + (47 - 1);
  // Counts the digit 1 from the array's name to its closing brace. Exactly one cell may be set,
  // and the declaration before the opening brace must not contain that digit either.
  EXPECT_EQ(std::count(present.begin(), present.begin() + present.find("};"), '1'), 1);
  std::string cells = present.substr(present.find('{') + 1);
  // Without the newlines each cell takes two characters, its digit and a comma, so cell n starts
  // at 2 * n. For 艦 that is cell 19 * 94 + 46 = 1832, at offset 3664. Any other spacing in the
  // generated table would shift this.
  cells.erase(std::remove(cells.begin(), cells.end(), '\n'), cells.end());
  EXPECT_EQ(cells.substr(2 * at, 2), "1,");
  EXPECT_NE(slurp(dir.path() / "escort_tables.h").find("kWholeFont = false"), std::string::npos);
}

}  // namespace
}  // namespace escort::catalogue
