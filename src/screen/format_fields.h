// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The fields of a print_using format, as the formatter finds them. The
// catalogue checker reads formats with the same rules, so a translated format
// is held to the fields the game's own has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "screen/text_codec.h"

namespace escort {

// A field of a format, found at one position.
struct FormatField {
  enum Kind { None, Number, Text } kind = None;
  std::size_t length = 0;  // bytes of the format it takes (= its width)

  bool operator==(const FormatField&) const = default;
};

// A run of "#" is a number field; "&", blanks and "&" a text field.
inline FormatField field_at(std::string_view f, std::size_t p) {
  if (f[p] == '#') {
    std::size_t q = p;
    while (q < f.size() && f[q] == '#') ++q;
    return {FormatField::Number, q - p};
  }
  if (f[p] == '&') {
    std::size_t q = p + 1;
    while (q < f.size() && f[q] == ' ') ++q;
    if (q < f.size() && f[q] == '&') return {FormatField::Text, q - p + 1};
  }
  return {};
}

// A double-byte character starts at p (and is taken whole).
inline bool double_byte_at(std::string_view s, std::size_t p) {
  return is_sjis_lead(static_cast<std::uint8_t>(s[p])) && p + 1 < s.size();
}

// Whether a format has a field at all (one without is an error).
inline bool has_field(std::string_view f) {
  for (std::size_t p = 0; p < f.size(); p += double_byte_at(f, p) ? 2 : 1)
    if (field_at(f, p).kind != FormatField::None) return true;
  return false;
}

// Every field of a format, in order.
inline std::vector<FormatField> format_fields(std::string_view f) {
  std::vector<FormatField> fields;
  std::size_t p = 0;
  while (p < f.size()) {
    if (double_byte_at(f, p)) {
      p += 2;
      continue;
    }
    FormatField field = field_at(f, p);
    if (field.kind == FormatField::None) {
      ++p;
      continue;
    }
    fields.push_back(field);
    p += field.length;
  }
  return fields;
}

}  // namespace escort
