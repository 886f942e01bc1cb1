// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The game's texts are Shift-JIS (code page 932) byte strings: one column per
// byte. Source literals stay readable UTF-8 and are converted here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace escort {

using Bytes = std::string;

// UTF-8 -> Shift-JIS. A character without a Shift-JIS form, or one the
// screen has no glyph for (the NEC and IBM extensions of code page 932),
// becomes "?".
Bytes sjis(std::string_view utf8);

// Shift-JIS -> UTF-8 (snapshots, tests). A broken byte becomes "?".
std::string utf8_of(std::string_view sjis_bytes);

// Appends code point u to out in UTF-8.
void append_utf8(std::string& out, std::uint32_t u);

// First byte of a double-byte Shift-JIS character.
inline bool is_sjis_lead(std::uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

inline namespace literals {
// "直進"_sj: a game text literal in Shift-JIS.
inline Bytes operator""_sj(const char* s, std::size_t n) { return sjis(std::string_view(s, n)); }
}  // namespace literals

}  // namespace escort
