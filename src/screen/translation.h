// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The game's texts in another language. Every text the game shows is looked
// up where it is put on the screen; the texts the game keeps and compares
// (orders, labels, answers) stay its own Japanese bytes.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace escort {

using Bytes = std::string;

enum class Language { Japanese, English };

// Shift-JIS text -> the Shift-JIS text shown in its place. Empty: every text
// shows as it is.
class Translation {
 public:
  // Each translation is filled with blanks to its original's width, so it
  // covers exactly the cells the original covers: nothing is left over from
  // an earlier text and the layout of every screen stays.
  void add(std::string_view original, std::string_view shown);
  // The text shown for `text`: its translation, or `text` itself.
  std::string_view lookup(std::string_view text) const;
  bool empty() const { return texts_.empty(); }
  std::size_t size() const { return texts_.size(); }

 private:
  std::map<Bytes, Bytes, std::less<>> texts_;
};

// The catalogue built into the program for a language (none for Japanese).
Translation translation_for(Language language);

// "ja" or "en", as --lang takes them.
std::optional<Language> parse_language(std::string_view name);

// The language a program follows without --lang, read from the environment
// the way gettext programs read it: of LANGUAGE's colon list, the first entry
// that names "ja" or "en" ("en_GB" names "en"); then the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty, a value starting with "en"
// being English and anything else ("C", "POSIX", "de_DE") Japanese; with
// none of them, Japanese. `getenv` gives a variable's value or nullptr.
Language language_of_environment(const std::function<const char*(const char*)>& getenv);

}  // namespace escort
