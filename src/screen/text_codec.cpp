// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "screen/text_codec.h"

#include "escort_tables.h"

namespace escort {

namespace {

// Decodes one UTF-8 character at in[i], advancing i. A broken sequence gives
// -1 and advances one byte; a character beyond the BMP gives -1 as a whole.
long next_code_point(std::string_view in, std::size_t& i) {
  auto b = static_cast<std::uint8_t>(in[i]);
  int extra;
  unsigned u;
  if (b < 0x80) {
    ++i;
    return b;
  } else if (b >= 0xC2 && b <= 0xDF) {
    extra = 1, u = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2, u = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3, u = b & 0x07;
  } else {
    ++i;
    return -1;
  }
  // The index of the last byte needed must lie inside the text, so a character cut off at the end
  // counts as broken.
  if (i + extra >= in.size()) {
    ++i;
    return -1;
  }
  // A bad continuation byte skips just the first byte, so an intact character starting right after
  // it is still decoded.
  for (int k = 1; k <= extra; ++k) {
    auto c = static_cast<std::uint8_t>(in[i + k]);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    // Each byte adds six bits: E3 81 82 gives 0x3, then 0xC1, then 0x3042.
    u = u << 6 | (c & 0x3F);
  }
  // Overlong forms and surrogates are broken too.
  if ((extra == 2 && (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))) ||
      (extra == 3 && (u < 0x10000 || u > 0x10FFFF))) {
    ++i;
    return -1;
  }
  i += extra + 1;
  // The whole sequence is already passed here, so sjis() writes one "?" for it, not four.
  return u > 0xFFFF ? -1 : static_cast<long>(u);
}

}  // namespace

// Does not check u: surrogates are encoded like other values, so callers must pass real code
// points.
void append_utf8(std::string& out, std::uint32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | u >> 6);
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | u >> 12);
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | u >> 18);
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

Bytes sjis(std::string_view utf8) {
  Bytes out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<std::uint8_t>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    long u = next_code_point(utf8, i);
    // The sign test keeps -1 from indexing the table; other results are at most 0xFFFF.
    unsigned s = u < 0 ? 0 : tables::kUcsToSjis[u];
    if (s == 0) {
      out += '?';
    } else if (s < 0x100) {
      out += static_cast<char>(s);
    } else {
      out += static_cast<char>(s >> 8);
      out += static_cast<char>(s & 0xFF);
    }
  }
  return out;
}

std::string utf8_of(std::string_view sjis_bytes) {
  std::string out;
  // Fits double-byte characters, two bytes becoming at most three; single bytes that grow more
  // just make the string reallocate.
  out.reserve(sjis_bytes.size() * 3 / 2);
  for (std::size_t i = 0; i < sjis_bytes.size();) {
    auto b = static_cast<std::uint8_t>(sjis_bytes[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    unsigned u = 0;
    if (is_sjis_lead(b) && i + 1 < sjis_bytes.size()) {
      // The pair forms the index, lead byte high: 82 A0 looks up 0x82A0.
      u = tables::kDoubleToUcs[b << 8 | static_cast<std::uint8_t>(sjis_bytes[i + 1])];
      if (u != 0) {
        append_utf8(out, u);
        i += 2;
        continue;
      }
    }
    // Also reached by a lead byte at the end or in an unmapped pair; only that byte is consumed,
    // and the next is decoded afresh.
    u = tables::kSingleToUcs[b];
    if (u == 0)
      out += '?';
    else
      append_utf8(out, u);
    ++i;
  }
  return out;
}

}  // namespace escort
