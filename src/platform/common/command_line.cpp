// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/common/command_line.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace escort {

namespace {

constexpr std::size_t kQuotedCharacters = 40;
// Escapes make a character up to ten bytes: a message stays one short line.
constexpr std::size_t kQuotedBytes = 200;
// A terminal's width: --help and the usage fit in it.
constexpr std::size_t kTerminalColumns = 80;

const OptionSpec* find_option(std::span<const OptionSpec> options, std::string_view name) {
  for (const OptionSpec& o : options)
    if (o.name == name) return &o;
  return nullptr;
}

// The values an option allows, when its value is written "a|b|c".
std::vector<std::string_view> choices_of(std::string_view value) {
  std::vector<std::string_view> out;
  if (value.find('|') == std::string_view::npos) return out;
  for (std::size_t start = 0;;) {
    std::size_t bar = value.find('|', start);
    out.push_back(value.substr(start, bar - start));
    if (bar == std::string_view::npos) return out;
    start = bar + 1;
  }
}

void check_choice(const OptionSpec& option, const std::string& value) {
  std::vector<std::string_view> choices = choices_of(option.value);
  if (choices.empty()) return;
  for (std::string_view c : choices)
    if (c == value) return;
  std::string list;
  for (std::size_t i = 0; i < choices.size(); ++i)
    list += std::string(i == 0                    ? ""
                        : i + 1 == choices.size() ? " or "
                                                  : ", ") +
            std::string(choices[i]);
  throw UsageError(std::string(option.name) + " takes " + list + ", not " + quote_text(value));
}

// The length of the well-formed UTF-8 character at s[i] of a character
// that is no control character; 0 when there is none. Its code point goes
// to *code.
std::size_t utf8_character(std::string_view s, std::size_t i, char32_t* code) {
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = at(i);
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    if (c == 0xC2) lo = 0xA0;  // U+0080 to U+009F are control characters
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size() || at(i + 1) < lo || at(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  char32_t v = c & (0xFF >> (n + 1));
  for (std::size_t k = 1; k < n; ++k) v = (v << 6) | (at(i + k) & 0x3F);
  *code = v;
  return n;
}

// The words of a text, split at its blanks.
std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t blank = std::min(text.find(' ', start), text.size());
    if (blank > start) out.emplace_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  return out;
}

// HEAD and the words after it, one blank apart, in lines of at most
// kTerminalColumns where the words allow; a line that goes on starts with
// INDENT blanks. Ends with a line end.
std::string wrap_words(const std::string& head, const std::vector<std::string>& words,
                       std::size_t indent) {
  std::string out = head;
  std::size_t column = head.size();
  for (const std::string& word : words) {
    if (column > indent && column + 1 + word.size() > kTerminalColumns) {
      out += '\n';
      out.append(indent, ' ');
      out += word;
      column = indent + word.size();
    } else {
      out += ' ';
      out += word;
      column += 1 + word.size();
    }
  }
  out += '\n';
  return out;
}

}  // namespace

std::optional<std::string> CommandLine::value(std::string_view name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

CommandLine parse_command_line(std::span<const OptionSpec> options, int argc,
                               const char* const* argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view name = arg;
    std::optional<std::string> value;
    if (std::size_t eq = arg.find('='); arg.substr(0, 2) == "--" && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = std::string(arg.substr(eq + 1));
    }
    const OptionSpec* option = find_option(options, name);
    if (!option) {
      if (arg.substr(0, 1) == "-") throw UsageError("unknown option " + quote_text(arg));
      throw UsageError("unexpected argument " + quote_text(arg));
    }
    // Which of the two was meant cannot be told (two --record files, say).
    if (line.has(name)) throw UsageError(std::string(name) + " is given more than once");
    if (option->value.empty()) {
      if (value) throw UsageError(std::string(name) + " takes no value");
      line.set(name, "");
      continue;
    }
    if (!value) {
      if (i + 1 >= argc)
        throw UsageError(std::string(name) + " needs a value (" + std::string(option->value) + ")");
      value = argv[++i];
    }
    check_choice(*option, *value);
    line.set(name, *value);
  }
  return line;
}

std::string usage_line(std::string_view program, std::span<const OptionSpec> options) {
  std::vector<std::string> words;
  for (const OptionSpec& o : options) {
    std::string word = "[";
    word += o.name;
    if (!o.value.empty()) {
      word += ' ';
      word += o.value;
    }
    word += ']';
    words.push_back(std::move(word));
  }
  const std::string head = "usage: " + std::string(program);
  return wrap_words(head, words, head.size() + 1);
}

std::string help_text(std::string_view program, std::string_view about,
                      std::span<const OptionSpec> options) {
  std::string out = usage_line(program, options);
  out += '\n';
  out += about;
  out += "\n\n";
  std::size_t width = 0;
  for (const OptionSpec& o : options)
    width = std::max(width, o.name.size() + (o.value.empty() ? 0 : o.value.size() + 1));
  for (const OptionSpec& o : options) {
    std::string left = "  " + std::string(o.name);
    if (!o.value.empty()) {
      left += ' ';
      left += o.value;
    }
    left.resize(2 + width + 1, ' ');
    out += wrap_words(left, words_of(o.help), left.size() + 1);
  }
  return out;
}

int report_usage_error(std::string_view program, std::span<const OptionSpec> options,
                       std::string_view problem) {
  std::fprintf(stderr, "%.*s: %.*s\n%s", static_cast<int>(program.size()), program.data(),
               static_cast<int>(problem.size()), problem.data(),
               usage_line(program, options).c_str());
  return 2;
}

bool flush_standard_output(std::string_view program) {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  const int error = errno;
  std::fprintf(stderr, "%.*s: write error%s%s\n", static_cast<int>(program.size()), program.data(),
               error ? ": " : "", error ? std::strerror(error) : "");
  return false;
}

void ignore_broken_pipes() { std::signal(SIGPIPE, SIG_IGN); }

std::string quote_text(std::string_view text) {
  std::string out = "\"";
  std::size_t shown = 0, i = 0, consumed = 0;
  while (i < text.size() && shown < kQuotedCharacters) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t before = out.size();
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
      ++i;
    } else if (c == '\\') {
      out += "\\\\";
      ++i;
    } else if (char32_t code = 0; c >= 0x80 && utf8_character(text, i, &code) > 0) {
      // Written by its code point: a no-break space, a zero-width space, a
      // character that looks like another all show for what they are.
      char hex[16];
      std::snprintf(hex, sizeof hex, code > 0xFFFF ? "\\U%08x" : "\\u%04x",
                    static_cast<unsigned>(code));
      out += hex;
      i += utf8_character(text, i, &code);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
      ++i;
    }
    if (out.size() - 1 > kQuotedBytes) {
      out.resize(before);
      i = consumed;
      break;
    }
    consumed = i;
    ++shown;
  }
  out += "\"";
  if (i < text.size()) out += "...";
  return out;
}

}  // namespace escort
