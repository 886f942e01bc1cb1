#include "platform/headless/snapshot.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/common/png_writer.h"
#include "screen/text_codec.h"

namespace escort {

namespace {

// Writes beside the target and renames, so no reader sees half a file.
void replace_file(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush()) throw std::runtime_error("cannot write " + tmp.string());
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) throw std::runtime_error("cannot write " + path.string() + ": " + ec.message());
}

}  // namespace

std::string snapshot_text(const Cell* text) {
  std::string out;
  for (int r = 0; r < kTextRows; ++r) {
    const Cell* row = text + r * kTextCols;
    std::string line;
    for (int c = 0; c < kTextCols; ++c) {
      const Cell& cell = row[c];
      if (cell.kind == CellKind::Lead && c + 1 < kTextCols && row[c + 1].kind == CellKind::Trail) {
        std::string ch =
            utf8_of(std::string{static_cast<char>(cell.byte), static_cast<char>(row[c + 1].byte)});
        // A pair without a character (it decodes from a "?") keeps its two columns.
        line += ch.empty() || ch[0] == '?' ? std::string("??") : ch;
        ++c;
      } else if (cell.kind == CellKind::Single && cell.byte >= 0x20 && cell.byte != 0x7F) {
        line += utf8_of(std::string(1, static_cast<char>(cell.byte)));
      } else {
        line += ' ';
      }
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    out += '\n';
  }
  return out;
}

std::string snapshot_attr(const Cell* text) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
  std::string out;
  out.reserve(kTextRows * (kTextCols + 1));
  for (int r = 0; r < kTextRows; ++r) {
    for (int c = 0; c < kTextCols; ++c) out += kDigits[text[r * kTextCols + c].attr & 31];
    out += '\n';
  }
  return out;
}

void write_snapshot(const Screen& screen, FrameComposer& composer, const std::filesystem::path& dir,
                    const std::string& name) {
  const Cell* text = &screen.cell(1, 1);
  replace_file(dir / (name + ".txt"), snapshot_text(text));
  replace_file(dir / (name + ".attr"), snapshot_attr(text));
  composer.compose_full(screen);
  std::vector<std::uint8_t> rgb = composer.rgb();
  std::filesystem::path png = dir / (name + ".png"), tmp = dir / (name + ".png.tmp");
  std::string error;
  if (!write_png_rgb(tmp.string(), rgb.data(), kPlaneWidth, kPlaneHeight, &error))
    throw std::runtime_error("cannot write " + png.string() + ": " + error);
  std::error_code ec;
  std::filesystem::rename(tmp, png, ec);
  if (ec) throw std::runtime_error("cannot write " + png.string() + ": " + ec.message());
}

}  // namespace escort
