// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "screen/translation.h"

#include "escort_catalogue.h"
#include "screen/text_codec.h"

namespace escort {

void Translation::add(std::string_view original, std::string_view shown) {
  Bytes text(shown);
  if (text.size() < original.size()) text.append(original.size() - text.size(), ' ');
  texts_.insert_or_assign(Bytes(original), std::move(text));
}

std::string_view Translation::lookup(std::string_view text) const {
  auto it = texts_.find(text);
  return it == texts_.end() ? text : std::string_view(it->second);
}

Translation translation_for(Language language) {
  Translation t;
  if (language == Language::English)
    for (const catalogue::Text& entry : catalogue::kEnglish)
      t.add(sjis(entry.japanese), sjis(entry.english));
  return t;
}

std::optional<Language> parse_language(std::string_view name) {
  if (name == "ja") return Language::Japanese;
  if (name == "en") return Language::English;
  return std::nullopt;
}

namespace {

// The language an entry of LANGUAGE names: "en_GB.UTF-8" and "en@quot" name
// "en".
std::string_view language_part(std::string_view entry) {
  return entry.substr(0, entry.find_first_of("_.@"));
}

}  // namespace

Language language_of_environment(const std::function<const char*(const char*)>& getenv) {
  // LANGUAGE lists the languages in order of preference; gettext takes the
  // first one it has a catalogue for, and this game has two.
  if (const char* list = getenv("LANGUAGE")) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string_view language = language_part(rest.substr(0, colon));
      if (language == "en") return Language::English;
      if (language == "ja") return Language::Japanese;
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    if (!value || !*value) continue;
    return std::string_view(value).starts_with("en") ? Language::English : Language::Japanese;
  }
  return Language::Japanese;
}

}  // namespace escort
