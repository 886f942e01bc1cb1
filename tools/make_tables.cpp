// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Build-time generator of the constant tables behind the text codec and the
// frame composer:
//   - 8 x 16 glyphs for single bytes (JIS X 0201 roman and katakana PCF font),
//   - 16 x 16 glyphs for the JIS X 0208 rows (16-dot kanji PCF font),
//   - the code page 932 <-> Unicode tables, taken from the C library's iconv.
//
// usage: make_tables KANJI16.pcf.gz ROMAN8x16.pcf.gz OUT_DIR [CHARACTERS]
// Writes OUT_DIR/escort_tables.h and OUT_DIR/escort_tables.cpp. With
// CHARACTERS (UTF-8, one character a line, as make_catalogue writes them),
// only those characters keep their 16 x 16 glyphs: the page's font, a
// twentieth of the full one. A character there that the screen cannot draw
// stops it. The code page tables stay whole either way.

#include <iconv.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

std::vector<std::uint8_t> read_gz(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) fail("cannot open " + path);
  std::vector<std::uint8_t> data;
  std::array<std::uint8_t, 65536> buf{};
  for (;;) {
    int n = gzread(f, buf.data(), static_cast<unsigned>(buf.size()));
    if (n < 0) {
      gzclose(f);
      fail("cannot decompress " + path);
    }
    if (n == 0) break;
    data.insert(data.end(), buf.begin(), buf.begin() + n);
  }
  gzclose(f);
  return data;
}

// One glyph as it sits in its cell: rows top to bottom, bit 15 the leftmost.
using GlyphRows = std::array<std::uint16_t, 16>;

// The parts of a PCF bitmap font that the tables need.
class PcfFont {
 public:
  PcfFont(const std::string& path) : path_(path), data_(read_gz(path)) { parse(); }

  std::string property(const std::string& name) const {
    auto it = props_.find(name);
    return it == props_.end() ? std::string() : it->second;
  }
  int height() const { return font_ascent_ + font_descent_; }
  // The glyph of an encoding (byte1 * 256 + byte2), or false when the font has none.
  bool glyph(int code, int cell_width, GlyphRows& out) const;

 private:
  static constexpr std::uint32_t kProperties = 1u << 0, kAccelerators = 1u << 1, kMetrics = 1u << 2,
                                 kBitmaps = 1u << 3, kEncodings = 1u << 5,
                                 kBdfAccelerators = 1u << 8;
  static constexpr std::uint32_t kByteMsb = 1u << 2, kBitMsb = 1u << 3, kCompressedMetrics = 0x100;

  struct Metric {
    int lsb, rsb, width, ascent, descent;
  };

  void parse();
  std::uint32_t u32le(std::size_t at) const {
    need(at, 4);
    return data_[at] | data_[at + 1] << 8 | data_[at + 2] << 16 |
           static_cast<std::uint32_t>(data_[at + 3]) << 24;
  }
  std::uint32_t u32(std::size_t at, std::uint32_t format) const {
    need(at, 4);
    if (format & kByteMsb)
      return static_cast<std::uint32_t>(data_[at]) << 24 | data_[at + 1] << 16 |
             data_[at + 2] << 8 | data_[at + 3];
    return u32le(at);
  }
  int s16(std::size_t at, std::uint32_t format) const {
    need(at, 2);
    std::uint16_t v =
        (format & kByteMsb) ? (data_[at] << 8 | data_[at + 1]) : (data_[at] | data_[at + 1] << 8);
    return static_cast<std::int16_t>(v);
  }
  void need(std::size_t at, std::size_t n) const {
    if (at + n > data_.size()) fail(path_ + ": truncated PCF data");
  }
  bool table(std::uint32_t type, std::size_t& offset, std::uint32_t& format) const;

  std::string path_;
  std::vector<std::uint8_t> data_;
  std::map<std::string, std::string> props_;
  std::vector<Metric> metrics_;
  std::vector<std::uint32_t> bitmap_offsets_;
  std::size_t bitmap_data_ = 0;
  std::uint32_t bitmap_format_ = 0;
  int min_b2_ = 0, max_b2_ = 0, min_b1_ = 0, max_b1_ = 0;
  std::vector<int> encoding_;
  int font_ascent_ = 0, font_descent_ = 0;
};

bool PcfFont::table(std::uint32_t type, std::size_t& offset, std::uint32_t& format) const {
  std::uint32_t count = u32le(4);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::size_t e = 8 + 16 * static_cast<std::size_t>(i);
    if (u32le(e) == type) {
      format = u32le(e + 4);
      offset = u32le(e + 12);
      return true;
    }
  }
  return false;
}

void PcfFont::parse() {
  if (data_.size() < 8 || std::memcmp(data_.data(), "\1fcp", 4) != 0)
    fail(path_ + ": not a PCF font");
  std::size_t at = 0;
  std::uint32_t format = 0;

  if (!table(kProperties, at, format)) fail(path_ + ": no properties");
  {
    std::uint32_t n = u32(at + 4, format);
    std::size_t p = at + 8;
    std::size_t strings = p + 9 * static_cast<std::size_t>(n);
    if (n & 3) strings += 4 - (n & 3);
    strings += 4;  // the string area's size
    for (std::uint32_t i = 0; i < n; ++i, p += 9) {
      std::uint32_t name = u32(p, format);
      need(p + 4, 1);
      bool is_string = data_[p + 4] != 0;
      std::uint32_t value = u32(p + 5, format);
      auto str = [&](std::uint32_t off) {
        std::string s;
        for (std::size_t q = strings + off; q < data_.size() && data_[q]; ++q)
          s += static_cast<char>(data_[q]);
        return s;
      };
      props_[str(name)] = is_string ? str(value) : std::to_string(static_cast<int>(value));
    }
  }

  // The accelerators hold the font's ascent and descent.
  if (!table(kBdfAccelerators, at, format) && !table(kAccelerators, at, format))
    fail(path_ + ": no accelerators");
  font_ascent_ = static_cast<int>(u32(at + 12, format));
  font_descent_ = static_cast<int>(u32(at + 16, format));

  if (!table(kMetrics, at, format)) fail(path_ + ": no metrics");
  if (format & kCompressedMetrics) {
    int n = s16(at + 4, format);
    for (int i = 0; i < n; ++i) {
      std::size_t m = at + 6 + 5 * static_cast<std::size_t>(i);
      need(m, 5);
      metrics_.push_back({data_[m] - 0x80, data_[m + 1] - 0x80, data_[m + 2] - 0x80,
                          data_[m + 3] - 0x80, data_[m + 4] - 0x80});
    }
  } else {
    std::uint32_t n = u32(at + 4, format);
    for (std::uint32_t i = 0; i < n; ++i) {
      std::size_t m = at + 8 + 12 * static_cast<std::size_t>(i);
      metrics_.push_back({s16(m, format), s16(m + 2, format), s16(m + 4, format),
                          s16(m + 6, format), s16(m + 8, format)});
    }
  }

  if (!table(kBitmaps, at, format)) fail(path_ + ": no bitmaps");
  {
    std::uint32_t n = u32(at + 4, format);
    for (std::uint32_t i = 0; i < n; ++i) bitmap_offsets_.push_back(u32(at + 8 + 4 * i, format));
    bitmap_data_ = at + 8 + 4 * static_cast<std::size_t>(n) + 16;
    bitmap_format_ = format;
  }

  if (!table(kEncodings, at, format)) fail(path_ + ": no encodings");
  min_b2_ = s16(at + 4, format);
  max_b2_ = s16(at + 6, format);
  min_b1_ = s16(at + 8, format);
  max_b1_ = s16(at + 10, format);
  int count = (max_b2_ - min_b2_ + 1) * (max_b1_ - min_b1_ + 1);
  for (int i = 0; i < count; ++i)
    encoding_.push_back(static_cast<std::uint16_t>(s16(at + 14 + 2 * i, format)));
}

bool PcfFont::glyph(int code, int cell_width, GlyphRows& out) const {
  int b1 = code >> 8, b2 = code & 0xFF;
  if (b1 < min_b1_ || b1 > max_b1_ || b2 < min_b2_ || b2 > max_b2_) return false;
  int index = encoding_[(b1 - min_b1_) * (max_b2_ - min_b2_ + 1) + (b2 - min_b2_)];
  if (index == 0xFFFF) return false;
  if (index >= static_cast<int>(metrics_.size()) ||
      index >= static_cast<int>(bitmap_offsets_.size()))
    fail(path_ + ": glyph index out of range");
  const Metric& m = metrics_[index];
  int pad = 1 << (bitmap_format_ & 3);
  int unit = 1 << ((bitmap_format_ >> 4) & 3);
  int bits = m.rsb - m.lsb;
  int row_bytes = (bits + 7) / 8;
  row_bytes = (row_bytes + pad - 1) / pad * pad;
  int rows = m.ascent + m.descent;
  std::size_t base = bitmap_data_ + bitmap_offsets_[index];
  need(base, static_cast<std::size_t>(row_bytes) * rows);
  out.fill(0);
  for (int r = 0; r < rows; ++r) {
    int y = font_ascent_ - m.ascent + r;
    for (int x = 0; x < bits; ++x) {
      int byte = x / 8;
      // Put the bytes of a scan unit into most-significant-first order.
      if (!(bitmap_format_ & kByteMsb) && unit > 1)
        byte = byte / unit * unit + (unit - 1 - byte % unit);
      std::uint8_t v = data_[base + static_cast<std::size_t>(r) * row_bytes + byte];
      int bit = (bitmap_format_ & kBitMsb) ? 7 - x % 8 : x % 8;
      if (!((v >> bit) & 1)) continue;
      int px = m.lsb + x;
      if (y < 0 || y >= 16 || px < 0 || px >= cell_width) fail(path_ + ": glyph outside its cell");
      out[y] |= static_cast<std::uint16_t>(0x8000u >> px);
    }
  }
  return true;
}

// Checks the font's character set (registry up to its year) and cell size.
void check_font(const PcfFont& f, const char* what, const std::string& registry, int width) {
  std::string reg = f.property("CHARSET_REGISTRY"), enc = f.property("CHARSET_ENCODING");
  for (auto& c : reg) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (reg.substr(0, reg.find('.')) != registry || enc != "0")
    fail(std::string(what) + " font is " + reg + "-" + enc + ", expected " + registry + "-0");
  if (f.height() != 16) fail(std::string(what) + " font is not 16 dots high");
  if (std::atoi(f.property("AVERAGE_WIDTH").c_str()) != width * 10)
    fail(std::string(what) + " font is not " + std::to_string(width) + " dots wide");
}

// Unicode of a code page 932 byte sequence, or 0 when it has none.
class Cp932 {
 public:
  Cp932() {
    to_ucs_ = iconv_open("UCS-2LE", "CP932");
    from_ucs_ = iconv_open("CP932", "UCS-2LE");
    // iconv_open's failure value is (iconv_t) -1.
    const auto failed = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
    if (to_ucs_ == failed || from_ucs_ == failed) fail("iconv has no CP932");
  }
  ~Cp932() {
    iconv_close(to_ucs_);
    iconv_close(from_ucs_);
  }
  unsigned decode(const std::string& bytes) {
    unsigned char out[8];
    std::size_t n = run(to_ucs_, bytes, out, sizeof out);
    return n == 2 ? (out[0] | out[1] << 8) : 0;
  }
  // Code page 932 bytes of a Unicode character, or empty.
  std::string encode(unsigned ucs) {
    std::string in{static_cast<char>(ucs & 0xFF), static_cast<char>(ucs >> 8)};
    unsigned char out[8];
    std::size_t n = run(from_ucs_, in, out, sizeof out);
    return n == static_cast<std::size_t>(-1) ? std::string()
                                             : std::string(reinterpret_cast<char*>(out), n);
  }

 private:
  static std::size_t run(iconv_t cd, const std::string& in, unsigned char* out, std::size_t cap) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char* dst = reinterpret_cast<char*>(out);
    std::size_t dst_left = cap;
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1) || src_left)
      return static_cast<std::size_t>(-1);
    return cap - dst_left;
  }
  iconv_t to_ucs_, from_ucs_;
};

bool is_lead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool is_trail(int b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// The JIS X 0208 row and cell (1..94) of a Shift-JIS code, or false beyond them.
bool jis_of(int lead, int trail, int& row, int& cell) {
  if (!is_lead(lead) || !is_trail(trail) || lead > 0xEF) return false;
  row = ((lead <= 0x9F ? lead - 0x81 : lead - 0xC1) * 2) + (trail >= 0x9F ? 2 : 1);
  cell = trail >= 0x9F ? trail - 0x9E : (trail >= 0x80 ? trail - 0x40 : trail - 0x3F);
  return true;
}

std::string hex(unsigned v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
  return buf;
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out.flush()) fail("cannot write " + path);
}

// The code points of a file of characters, one UTF-8 character a line.
std::vector<unsigned> read_characters(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path);
  std::vector<unsigned> out;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const auto b = [&](std::size_t i) {
      return static_cast<unsigned>(static_cast<std::uint8_t>(line[i]));
    };
    unsigned u = 0;
    if (line.size() == 2 && (b(0) >> 5) == 6 && (b(1) >> 6) == 2)
      u = (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    else if (line.size() == 3 && (b(0) >> 4) == 14 && (b(1) >> 6) == 2 && (b(2) >> 6) == 2)
      u = (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    if (u < 0x80)
      fail(path + ":" + std::to_string(number) +
           ": not one character beyond ASCII of the screen's range");
    out.push_back(u);
  }
  return out;
}

int run(const std::string& kanji_path, const std::string& roman_path, const std::string& out_dir,
        const std::string& characters_path) {
  PcfFont kanji(kanji_path), roman(roman_path);
  check_font(kanji, "the 16x16 kanji", "JISX0208", 16);
  check_font(roman, "the 8x16 roman/katakana", "JISX0201", 8);

  // Single bytes: printable ASCII and the half-width katakana.
  std::array<std::array<std::uint8_t, 16>, 256> half{};
  std::array<bool, 256> half_present{};
  for (int b = 0x20; b <= 0xDF; ++b) {
    if (b > 0x7E && b < 0xA1) continue;
    GlyphRows g;
    if (!roman.glyph(b, 8, g)) fail("the 8x16 font lacks " + hex(b, 2));
    for (int r = 0; r < 16; ++r) half[b][r] = static_cast<std::uint8_t>(g[r] >> 8);
    half_present[b] = true;
  }

  // Double bytes of the JIS X 0208 rows, indexed (row - 1) * 94 + (cell - 1).
  std::vector<GlyphRows> full(94 * 94);
  std::vector<bool> full_present(94 * 94);
  for (int row = 1; row <= 94; ++row)
    for (int cell = 1; cell <= 94; ++cell) {
      int i = (row - 1) * 94 + (cell - 1);
      full_present[i] = kanji.glyph((row + 0x20) << 8 | (cell + 0x20), 16, full[i]);
    }

  // Code page 932 -> Unicode for every byte and byte pair.
  Cp932 cp;
  std::vector<unsigned> single_ucs(256), double_ucs(65536);
  for (int b = 0; b < 256; ++b)
    if (!is_lead(b)) single_ucs[b] = cp.decode(std::string(1, static_cast<char>(b)));
  for (int lead = 0; lead < 256; ++lead)
    for (int trail = 0; trail < 256; ++trail)
      if (is_lead(lead) && is_trail(trail))
        double_ucs[lead << 8 | trail] = cp.decode(std::string{char(lead), char(trail)});

  // Unicode -> code page 932, limited to what the screen can draw: ASCII, the
  // half-width katakana and the JIS X 0208 characters that have a glyph.
  std::vector<unsigned> to_sjis(65536);
  int missing = 0;
  for (unsigned u = 1; u < 65536; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    std::string s = cp.encode(u);
    if (s.size() == 1) {
      int b = static_cast<std::uint8_t>(s[0]);
      if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) to_sjis[u] = static_cast<unsigned>(b);
    } else if (s.size() == 2) {
      int lead = static_cast<std::uint8_t>(s[0]), trail = static_cast<std::uint8_t>(s[1]);
      int row, cell;
      if (!jis_of(lead, trail, row, cell)) continue;
      if (!full_present[(row - 1) * 94 + (cell - 1)]) {
        // The NEC rows 9 to 15 are not JIS X 0208: no glyph, no form.
        if (row >= 9 && row <= 15) continue;
        ++missing;
        std::fprintf(stderr, "make_tables: no glyph for U+%04X (%02X%02X)\n", u, lead, trail);
        continue;
      }
      to_sjis[u] = static_cast<unsigned>(lead << 8 | trail);
    }
  }
  if (missing) fail(std::to_string(missing) + " JIS X 0208 characters have no glyph");

  // The page's font: the glyphs of the characters shown, no others.
  if (!characters_path.empty()) {
    std::vector<bool> shown(94 * 94);
    int blank = 0;
    for (unsigned u : read_characters(characters_path)) {
      const unsigned sjis = u < 65536 ? to_sjis[u] : 0;
      int row, cell;
      if (sjis >= 256 &&
          jis_of(static_cast<int>(sjis >> 8), static_cast<int>(sjis & 0xFF), row, cell)) {
        shown[(row - 1) * 94 + (cell - 1)] = true;
      } else if (sjis == 0) {
        std::fprintf(stderr, "make_tables: %s: U+%04X has no glyph on the screen\n",
                     characters_path.c_str(), u);
        ++blank;
      }
    }
    if (blank) fail(std::to_string(blank) + " characters of the texts would draw blank");
    for (std::size_t i = 0; i < full.size(); ++i)
      if (!shown[i]) {
        full[i].fill(0);
        full_present[i] = false;
      }
    // What the codec lets onto the screen it can still draw.
    for (unsigned& sjis : to_sjis) {
      int row, cell;
      if (sjis >= 256 &&
          jis_of(static_cast<int>(sjis >> 8), static_cast<int>(sjis & 0xFF), row, cell) &&
          !shown[(row - 1) * 94 + (cell - 1)])
        sjis = 0;
    }
  }

  std::ostringstream h;
  h << "// Generated by tools/make_tables.cpp from " << kanji_path << ", " << roman_path
    << " and iconv CP932. Do not edit.\n"
       "#pragma once\n\n#include <cstdint>\n\nnamespace escort::tables {\n\n"
       "// 8 x 16 glyph rows of a single byte; bit 7 is the leftmost pixel.\n"
       "extern const std::uint8_t kHalfGlyph[256][16];\n"
       "extern const bool kHalfPresent[256];\n"
       "// 16 x 16 glyph rows of JIS X 0208 row r, cell c at (r - 1) * 94 + (c - 1);\n"
       "// bit 15 is the leftmost pixel.\n"
       "extern const std::uint16_t kFullGlyph[94 * 94][16];\n"
       "extern const bool kFullPresent[94 * 94];\n"
       "// Whether those are the font's every glyph, or only those of the characters\n"
       "// the game's screens show (the page's font).\n"
    << "inline constexpr bool kWholeFont = " << (characters_path.empty() ? "true" : "false")
    << ";\n"
       "// Unicode of a single byte, and of a lead/trail pair at lead * 256 + trail; 0: none.\n"
       "extern const std::uint16_t kSingleToUcs[256];\n"
       "extern const std::uint16_t kDoubleToUcs[65536];\n"
       "// Shift-JIS of a Unicode character: a byte below 256, a pair lead * 256 + trail,\n"
       "// or 0 when the screen has no form for it.\n"
       "extern const std::uint16_t kUcsToSjis[65536];\n\n"
       "}  // namespace escort::tables\n";

  std::ostringstream c;
  c << "// Generated by tools/make_tables.cpp. Do not edit.\n"
       "#include \"escort_tables.h\"\n\nnamespace escort::tables {\n\n";
  c << "const std::uint8_t kHalfGlyph[256][16] = {\n";
  for (int b = 0; b < 256; ++b) {
    c << "{";
    for (int r = 0; r < 16; ++r) c << hex(half[b][r], 2) << ",";
    c << "},\n";
  }
  c << "};\nconst bool kHalfPresent[256] = {";
  for (int b = 0; b < 256; ++b) c << (half_present[b] ? "1," : "0,");
  c << "};\nconst std::uint16_t kFullGlyph[94 * 94][16] = {\n";
  for (const auto& g : full) {
    c << "{";
    for (int r = 0; r < 16; ++r) c << hex(g[r], 4) << ",";
    c << "},\n";
  }
  c << "};\nconst bool kFullPresent[94 * 94] = {";
  for (std::size_t i = 0; i < full_present.size(); ++i)
    c << (full_present[i] ? "1," : "0,") << (i % 94 == 93 ? "\n" : "");
  auto table = [&](const char* decl, const std::vector<unsigned>& v) {
    c << "};\n" << decl << " = {\n";
    for (std::size_t i = 0; i < v.size(); ++i)
      c << (v[i] ? hex(v[i], 4) : std::string("0")) << (i % 16 == 15 ? ",\n" : ",");
  };
  table("const std::uint16_t kSingleToUcs[256]", single_ucs);
  table("const std::uint16_t kDoubleToUcs[65536]", double_ucs);
  table("const std::uint16_t kUcsToSjis[65536]", to_sjis);
  c << "};\n\n}  // namespace escort::tables\n";

  write_file(out_dir + "/escort_tables.h", h.str());
  write_file(out_dir + "/escort_tables.cpp", c.str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr,
                 "usage: make_tables KANJI16.pcf.gz ROMAN8x16.pcf.gz OUT_DIR [CHARACTERS]\n");
    return 2;
  }
  try {
    return run(argv[1], argv[2], argv[3], argc == 5 ? argv[4] : "");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_tables: %s\n", e.what());
    return 1;
  }
}
