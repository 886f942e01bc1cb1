// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The translation catalogue at build time: reading a gettext PO file, finding
// the texts the game shows in its sources, and checking that every one has an
// English that fits its screen. make_catalogue runs this on po/en.po and
// writes the table the program is built with; a bad catalogue stops the build.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace escort::catalogue {

// One entry of a PO file, texts in UTF-8 with the escapes undone.
struct PoEntry {
  std::string msgid;
  std::string msgstr;
  int line = 0;  // of its msgid
  bool fuzzy = false;
  bool has_context = false;
  bool has_plural = false;
};

// A PO file that cannot be read, with the line where it goes wrong.
struct PoError : std::runtime_error {
  PoError(int line, const std::string& what) : std::runtime_error(what), line(line) {}
  int line;
};

// Every entry of a PO file, the header (msgid "") included; obsolete entries
// (#~) are left out, as msgfmt leaves them out.
std::vector<PoEntry> read_po(std::string_view text);

// A text the game shows and where it stands ("src/shell/program_flow.cpp:91").
struct GameText {
  std::string text;  // UTF-8
  std::string where;
};

// The texts of one source file: every string literal (adjacent literals
// joined, escapes undone) that holds a character beyond ASCII written as it
// stands. The game's texts are its only such literals: bytes are written as
// escapes ("\xEF\xBB\xBF"), and ASCII texts ("PUSH RETURN KEY") are English
// already.
std::vector<GameText> game_texts(std::string_view source, const std::string& file_name);

// What is wrong with a catalogue for these game texts, one line each
// ("po/en.po:12: ..."); nothing when every game text has an English that
// takes no more cells than its Japanese, keeps its format's fields and uses
// only characters the game's font shows as in English.
std::vector<std::string> check_catalogue(const std::vector<PoEntry>& entries,
                                         const std::vector<GameText>& texts,
                                         const std::string& po_name);

// Every character beyond ASCII that a screen can show in either language:
// those of the game texts, of their English, and the full-width digits;
// sorted by code point, one UTF-8 character a line. The page's font keeps
// the glyphs of these only (ASCII and the half-width katakana it keeps
// whole: that is all a player can type, and what numbers are printed in).
std::string shown_characters(const std::vector<PoEntry>& entries,
                             const std::vector<GameText>& texts);

// The generated table: a header and a source holding the (Japanese, English)
// pairs of the translated entries, in UTF-8.
std::string catalogue_header(const std::vector<PoEntry>& entries);
std::string catalogue_source(const std::vector<PoEntry>& entries);

}  // namespace escort::catalogue
