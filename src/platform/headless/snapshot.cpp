#include "platform/headless/snapshot.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/common/png_writer.h"
#include "platform/common/text_rows.h"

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
    out += text_row_utf8(text + r * kTextCols);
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
