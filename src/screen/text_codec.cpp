#include "screen/text_codec.h"

#include <iconv.h>

#include <cerrno>

namespace escort {

namespace {

// Converts with iconv; an unconvertible character becomes "?".
std::string convert(const char* to, const char* from, std::string_view in, std::size_t unit) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  out.resize(in.size() * 3 + 4);
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  char* dst = out.data();
  std::size_t dst_left = out.size();
  while (src_left > 0) {
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) break;
      // Skip the broken unit and put a "?" in its place.
      std::size_t skip = src_left < unit ? src_left : unit;
      src += skip;
      src_left -= skip;
      if (dst_left == 0) break;
      *dst++ = '?';
      --dst_left;
    }
  }
  out.resize(out.size() - dst_left);
  iconv_close(cd);
  return out;
}

}  // namespace

Bytes sjis(std::string_view utf8) { return convert("CP932", "UTF-8", utf8, 1); }

std::string utf8_of(std::string_view sjis_bytes) {
  return convert("UTF-8", "CP932", sjis_bytes, 1);
}

}  // namespace escort
