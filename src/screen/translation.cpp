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

Language language_of_environment(const std::function<const char*(const char*)>& getenv) {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    if (!value || !*value) continue;
    std::string_view first(value);
    first = first.substr(0, first.find(':'));
    return first.starts_with("en") ? Language::English : Language::Japanese;
  }
  return Language::Japanese;
}

}  // namespace escort
