// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "catalogue.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "screen/format_fields.h"
#include "screen/text_codec.h"

namespace escort::catalogue {

namespace {

// --- UTF-8 ---------------------------------------------------------------

// The characters of a UTF-8 text, each as its own UTF-8 bytes; false when
// the text is not valid UTF-8.
bool split_utf8(std::string_view s, std::vector<std::string>& chars) {
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<std::uint8_t>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<std::uint8_t>(s[i + k]) & 0xC0) != 0x80) return false;
    chars.emplace_back(s.substr(i, n));
    i += n;
  }
  return true;
}

bool has_non_ascii(std::string_view s) {
  for (char c : s)
    if (static_cast<std::uint8_t>(c) >= 0x80) return true;
  return false;
}

// --- PO files --------------------------------------------------------------

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// What a one-letter escape (\n, \", ...) stands for; 0 for any other letter.
char simple_escape(char c) {
  static constexpr std::string_view kEscapes = "n\nt\tr\ra\ab\bf\fv\v\\\\\"\"''??";
  for (std::size_t k = 0; k < kEscapes.size(); k += 2)
    if (kEscapes[k] == c) return kEscapes[k + 1];
  return 0;
}

int hex_value(char h) {
  h = static_cast<char>(std::tolower(static_cast<unsigned char>(h)));
  return h <= '9' ? h - '0' : h - 'a' + 10;
}

// A quoted PO string ("..." with C escapes) -> its text.
std::string po_string(std::string_view s, int line) {
  if (s.size() < 2 || s.front() != '"' || s.back() != '"')
    throw PoError(line, "a string must stand in double quotes");
  s = s.substr(1, s.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') throw PoError(line, "a double quote inside a string must be written \\\"");
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == s.size()) throw PoError(line, "a string ends in a backslash");
    c = s[i];
    if (char plain = simple_escape(c)) {
      out += plain;
    } else if (c >= '0' && c <= '7') {
      int v = 0;
      for (int k = 0; k < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k, ++i)
        v = v * 8 + (s[i] - '0');
      --i;
      out += static_cast<char>(v);
    } else if (c == 'x') {
      int v = 0, digits = 0;
      for (; i + 1 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])); ++digits)
        v = v * 16 + hex_value(s[++i]);
      if (digits == 0) throw PoError(line, "\\x without hex digits");
      out += static_cast<char>(v);
    } else {
      throw PoError(line, std::string("unknown escape \\") + c);
    }
  }
  return out;
}

}  // namespace

std::vector<PoEntry> read_po(std::string_view text) {
  std::vector<PoEntry> entries;
  PoEntry entry;
  bool fuzzy_flag = false;
  bool have_id = false, have_str = false;
  std::string* target = nullptr;  // what a continuation line adds to
  std::string ignored;

  auto finish = [&](int line) {
    if (!have_id && !have_str) return;
    if (!have_id) throw PoError(line, "a msgstr without its msgid");
    if (!have_str) throw PoError(entry.line, "the msgid has no msgstr");
    entries.push_back(entry);
    entry = PoEntry{};
    have_id = have_str = false;
    target = nullptr;
  };

  int line_no = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trim(text.substr(pos, end - pos));
    pos = end + 1;
    ++line_no;
    if (line.empty()) {
      target = nullptr;
      continue;
    }
    if (line.front() == '#') {
      if (line.starts_with("#~")) continue;  // obsolete
      finish(line_no);
      if (line.starts_with("#,")) {
        std::stringstream flags{std::string(line.substr(2))};
        std::string flag;
        while (std::getline(flags, flag, ','))
          if (trim(flag) == "fuzzy") fuzzy_flag = true;
      }
      target = nullptr;
      continue;
    }
    if (line.front() == '"') {
      if (!target) throw PoError(line_no, "a string that continues nothing");
      *target += po_string(line, line_no);
      continue;
    }
    std::size_t blank = line.find_first_of(" \t");
    if (blank == std::string_view::npos) throw PoError(line_no, "a keyword without its string");
    std::string_view keyword = line.substr(0, blank);
    std::string value = po_string(trim(line.substr(blank)), line_no);
    if (keyword == "msgctxt" || keyword == "msgid") {
      if (have_str || (keyword == "msgid" && have_id)) finish(line_no);
      if (keyword == "msgctxt") {
        entry.has_context = true;
        target = &ignored;
        continue;
      }
      entry.msgid = value;
      entry.line = line_no;
      entry.fuzzy = fuzzy_flag;
      fuzzy_flag = false;
      have_id = true;
      target = &entry.msgid;
    } else if (keyword == "msgid_plural") {
      if (!have_id) throw PoError(line_no, "msgid_plural without a msgid");
      entry.has_plural = true;
      target = &ignored;
    } else if (keyword == "msgstr" || keyword.starts_with("msgstr[")) {
      if (!have_id) throw PoError(line_no, "a msgstr without its msgid");
      if (keyword == "msgstr" && !have_str) {
        entry.msgstr = value;
        target = &entry.msgstr;
      } else {
        entry.has_plural = true;
        target = &ignored;
      }
      have_str = true;
    } else {
      throw PoError(line_no, "unknown keyword " + std::string(keyword));
    }
  }
  finish(line_no);
  return entries;
}

// --- Game texts in the sources ----------------------------------------------

namespace {

bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Reads one escape sequence of a C++ literal at s[i] (just after the
// backslash), appends what it means and advances i past it.
void cpp_escape(std::string_view s, std::size_t& i, std::string& out) {
  char c = s[i++];
  if (char plain = simple_escape(c)) {
    out += plain;
  } else if (c == 'x') {
    unsigned v = 0;
    while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])))
      v = v * 16 + static_cast<unsigned>(hex_value(s[i++]));
    out += static_cast<char>(v & 0xFF);
  } else if (c == 'u' || c == 'U') {
    unsigned v = 0;
    for (int k = 0; k < (c == 'u' ? 4 : 8) && i < s.size(); ++k)
      v = v * 16 + static_cast<unsigned>(hex_value(s[i++]));
    append_utf8(out, v);
  } else if (c >= '0' && c <= '7') {
    unsigned v = static_cast<unsigned>(c - '0');
    for (int k = 0; k < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k)
      v = v * 8 + static_cast<unsigned>(s[i++] - '0');
    out += static_cast<char>(v & 0xFF);
  } else {
    out += c;
  }
}

}  // namespace

std::vector<GameText> game_texts(std::string_view s, const std::string& file_name) {
  std::vector<GameText> texts;
  int line = 1;
  // The literal being read, which the next literal may continue.
  std::string literal;
  int literal_line = 0;
  bool in_literal = false;
  // Written with a character beyond ASCII as it stands: a text. Bytes
  // written as escapes ("\xEF\xBB\xBF") are data.
  bool readable = false;
  auto flush = [&] {
    if (in_literal && readable)
      texts.push_back({literal, file_name + ":" + std::to_string(literal_line)});
    in_literal = readable = false;
    literal.clear();
  };
  auto advance = [&](std::size_t& i) {
    if (s[i] == '\n') ++line;
    ++i;
  };

  std::size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == '\n' || c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      advance(i);
      continue;
    }
    if (s.substr(i, 2) == "//") {
      while (i < s.size() && s[i] != '\n') ++i;
      continue;
    }
    if (s.substr(i, 2) == "/*") {
      i += 2;
      while (i < s.size() && s.substr(i, 2) != "*/") advance(i);
      i += 2;
      continue;
    }
    // An identifier, which may be the prefix of a literal (u8"", R"()").
    std::size_t word_end = i;
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
      while (word_end < s.size() && ident_char(s[word_end])) ++word_end;
    std::string_view word = s.substr(i, word_end - i);
    bool raw = !word.empty() && word.back() == 'R';
    std::string_view prefix = raw ? word.substr(0, word.size() - 1) : word;
    bool string_prefix =
        prefix.empty() || prefix == "u8" || prefix == "u" || prefix == "U" || prefix == "L";
    if (word_end < s.size() && s[word_end] == '"' && string_prefix && (raw || word == prefix)) {
      if (!in_literal) literal_line = line;
      in_literal = true;
      i = word_end + 1;
      if (raw) {
        std::size_t paren = s.find('(', i);
        if (paren == std::string_view::npos) break;
        std::string close(1, ')');
        close.append(s.substr(i, paren - i)).append(1, '"');
        std::size_t stop = s.find(close, paren + 1);
        if (stop == std::string_view::npos) stop = s.size();
        std::string_view body = s.substr(paren + 1, stop - paren - 1);
        for (char k : body) line += k == '\n';
        readable = readable || has_non_ascii(body);
        literal += body;
        i = stop + close.size();
      } else {
        while (i < s.size() && s[i] != '"' && s[i] != '\n') {
          if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            cpp_escape(s, i, literal);
          } else {
            readable = readable || static_cast<std::uint8_t>(s[i]) >= 0x80;
            literal += s[i++];
          }
        }
        ++i;
      }
      // A user-defined suffix ("..."_sj) belongs to the literal.
      while (i < s.size() && ident_char(s[i])) ++i;
      continue;
    }
    flush();
    if (word_end < s.size() && s[word_end] == '\'' && string_prefix && !raw) {
      // A character literal; '"' must not start a string.
      i = word_end + 1;
      while (i < s.size() && s[i] != '\'' && s[i] != '\n') i += s[i] == '\\' ? 2 : 1;
      ++i;
      continue;
    }
    if (!word.empty()) {
      i = word_end;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      // A number, digit separators (1'000) and exponents (1e+5) included.
      while (i < s.size() && (ident_char(s[i]) || s[i] == '.' || s[i] == '\'' ||
                              ((s[i] == '+' || s[i] == '-') &&
                               std::string_view("eEpP").find(s[i - 1]) != std::string_view::npos)))
        ++i;
      continue;
    }
    ++i;
  }
  flush();
  return texts;
}

// --- Checks -----------------------------------------------------------------

namespace {

// Built piece by piece: GCC 12's optimiser misjudges "..." + std::string.
std::string quoted(std::string_view text) {
  std::string q(1, '"');
  q += text;
  q += '"';
  return q;
}

// The fields of a format as they are written: "##, &  &".
std::string describe(const std::vector<FormatField>& fields) {
  if (fields.empty()) return "none";
  std::string out;
  for (const FormatField& f : fields) {
    if (!out.empty()) out += ", ";
    if (f.kind == FormatField::Number)
      out += std::string(f.length, '#');
    else
      out.append(1, '&').append(f.length - 2, ' ').append(1, '&');
  }
  return out;
}

// Why a character of an English text cannot be shown as written, or "".
std::string bad_character(const std::string& ch) {
  auto b = static_cast<std::uint8_t>(ch[0]);
  if (ch.size() == 1) {
    if (b < 0x20 || b == 0x7F) return "a control character";
    if (b == '\\') return "\\ shows as a yen sign in the game's font";
    if (b == '~') return "~ shows as an overline in the game's font";
    return "";
  }
  Bytes s = sjis(ch);
  if (s == "?") return quoted(ch) + " has no glyph in the game's font";
  if (s.size() == 1) {
    auto k = static_cast<std::uint8_t>(s[0]);
    if (k == 0x5C || k == 0x7E)
      return quoted(ch) + " is the byte " + (k == 0x5C ? "0x5C" : "0x7E") +
             ", which the font shows in place of an ASCII character";
    return quoted(ch) + " is a half-width katakana";
  }
  auto lead = static_cast<std::uint8_t>(s[0]), trail = static_cast<std::uint8_t>(s[1]);
  // Lead byte 0x81 holds the two JIS symbol rows; its iteration and length
  // marks belong to kana and kanji.
  if (lead == 0x81 && !(trail >= 0x52 && trail <= 0x5B)) return "";
  return quoted(ch) +
         " is not a symbol of the JIS symbol rows (no kana, kanji or full-width "
         "letters and digits in English)";
}

}  // namespace

std::vector<std::string> check_catalogue(const std::vector<PoEntry>& entries,
                                         const std::vector<GameText>& texts,
                                         const std::string& po_name) {
  std::vector<std::string> problems;
  std::set<std::string> game;
  for (const GameText& t : texts) game.insert(t.text);

  std::map<std::string, const PoEntry*> english;
  bool header = false;
  for (const PoEntry& e : entries) {
    std::string at = po_name + ":" + std::to_string(e.line) + ": ";
    if (e.msgid.empty()) {
      header = true;
      if (e.msgstr.find("charset=UTF-8") == std::string::npos)
        problems.push_back(at + "the header does not say charset=UTF-8");
      continue;
    }
    auto [it, fresh] = english.emplace(e.msgid, &e);
    if (!fresh) {
      problems.push_back(at + quoted(e.msgid) + " has an entry already, at line " +
                         std::to_string(it->second->line));
      continue;
    }
    if (e.has_context)
      problems.push_back(at + quoted(e.msgid) + " has a msgctxt, which the game never looks up");
    if (e.has_plural)
      problems.push_back(at + quoted(e.msgid) + " has plural forms, which the game never uses");
    if (!game.count(e.msgid)) {
      problems.push_back(at + quoted(e.msgid) + " is not a text of the game");
      continue;
    }
    if (e.fuzzy) {
      problems.push_back(at + quoted(e.msgid) + " is marked fuzzy: its English is not taken");
      continue;
    }
    if (e.msgstr.empty()) {
      problems.push_back(at + quoted(e.msgid) + " has no English");
      continue;
    }

    std::vector<std::string> chars;
    if (!split_utf8(e.msgstr, chars)) {
      problems.push_back(at + "the English of " + quoted(e.msgid) + " is not valid UTF-8");
      continue;
    }
    for (const std::string& ch : chars) {
      std::string why = bad_character(ch);
      if (!why.empty()) problems.push_back(at + quoted(e.msgstr) + ": " + why);
    }
    Bytes ja = sjis(e.msgid), en = sjis(e.msgstr);
    if (en.size() > ja.size())
      problems.push_back(at + quoted(e.msgstr) + " takes " + std::to_string(en.size()) +
                         " cells, its Japanese " + quoted(e.msgid) + " " +
                         std::to_string(ja.size()));
    std::vector<FormatField> ja_fields = format_fields(ja), en_fields = format_fields(en);
    if (ja_fields != en_fields)
      problems.push_back(at + quoted(e.msgstr) + " has the fields " + describe(en_fields) +
                         ", its Japanese " + describe(ja_fields));
  }
  if (!header) problems.push_back(po_name + ": no header entry (msgid \"\") with its charset");

  std::set<std::string> reported;
  for (const GameText& t : texts) {
    if (english.count(t.text) || !reported.insert(t.text).second) continue;
    problems.push_back(t.where + ": " + quoted(t.text) + " has no entry in " + po_name);
  }
  return problems;
}

// --- The characters shown -------------------------------------------------------

namespace {

// The code point of one UTF-8 character as split_utf8 gives it.
char32_t code_point(const std::string& ch) {
  auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<std::uint8_t>(ch[i])); };
  switch (ch.size()) {
    case 1:
      return b(0);
    case 2:
      return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3:
      return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    default:
      return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
  }
}

}  // namespace

std::string shown_characters(const std::vector<PoEntry>& entries,
                             const std::vector<GameText>& texts) {
  std::map<char32_t, std::string> shown;
  auto add = [&](std::string_view text) {
    std::vector<std::string> chars;
    split_utf8(text, chars);
    for (std::string& ch : chars)
      if (static_cast<std::uint8_t>(ch[0]) >= 0x80) shown.emplace(code_point(ch), std::move(ch));
  };
  for (const GameText& t : texts) add(t.text);
  for (const PoEntry& e : entries)
    if (!e.msgid.empty()) add(e.msgstr);
  add("０１２３４５６７８９");
  std::string out;
  for (const auto& [code, ch] : shown) out += ch + "\n";
  return out;
}

// --- The generated table --------------------------------------------------------

namespace {

std::vector<const PoEntry*> translated(const std::vector<PoEntry>& entries) {
  std::vector<const PoEntry*> out;
  for (const PoEntry& e : entries)
    if (!e.msgid.empty() && !e.msgstr.empty() && !e.fuzzy) out.push_back(&e);
  return out;
}

// A C++ literal of a UTF-8 text; what could be read as an escape, a quote or
// a trigraph is written in octal.
std::string cpp_literal(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    auto b = static_cast<std::uint8_t>(c);
    if (b < 0x20 || b == 0x7F || c == '"' || c == '\\' || c == '?') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", b);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string catalogue_header(const std::vector<PoEntry>& entries) {
  std::ostringstream out;
  out << "// Generated from po/en.po by make_catalogue. Do not edit.\n"
         "#pragma once\n\n"
         "#include <array>\n\n"
         "namespace escort::catalogue {\n\n"
         "// A game text and its English, both UTF-8.\n"
         "struct Text {\n"
         "  const char* japanese;\n"
         "  const char* english;\n"
         "};\n\n"
         "extern const std::array<Text, "
      << translated(entries).size()
      << "> kEnglish;\n\n"
         "}  // namespace escort::catalogue\n";
  return out.str();
}

std::string catalogue_source(const std::vector<PoEntry>& entries) {
  std::vector<const PoEntry*> list = translated(entries);
  std::ostringstream out;
  out << "// Generated from po/en.po by make_catalogue. Do not edit.\n"
         "#include \"escort_catalogue.h\"\n\n"
         "namespace escort::catalogue {\n\n"
         "const std::array<Text, "
      << list.size() << "> kEnglish{{\n";
  for (const PoEntry* e : list)
    out << "    {" << cpp_literal(e->msgid) << ",\n     " << cpp_literal(e->msgstr) << "},\n";
  out << "}};\n\n}  // namespace escort::catalogue\n";
  return out.str();
}

}  // namespace escort::catalogue
