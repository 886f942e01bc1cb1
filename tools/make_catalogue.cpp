// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Build-time check and generator of the English catalogue: reads po/en.po and
// the game's sources, refuses a catalogue that leaves a game text without its
// English or gives one that does not fit its screen, and writes the table the
// program is built with.
//
// usage: make_catalogue PO_FILE OUT_DIR SOURCE...
// Writes OUT_DIR/escort_catalogue.h and OUT_DIR/escort_catalogue.cpp, and
// OUT_DIR/escort_characters.txt, every character beyond ASCII that a screen
// can show (the page's font is made of them); on a bad
// catalogue prints what is wrong, one line each, and exits with 1.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue.h"

namespace {

bool read_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

// Writes beside the target and renames, so a stopped build leaves no half file.
// An unchanged table is left alone, so nothing is compiled again for it.
bool write_file(const std::filesystem::path& path, const std::string& text) {
  std::string old;
  if (read_file(path.string(), old) && old == text) return true;
  std::filesystem::path part = path;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary);
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make_catalogue PO_FILE OUT_DIR SOURCE...\n");
    return 2;
  }
  const std::string po_name = argv[1];
  std::string po_text;
  if (!read_file(po_name, po_text)) {
    std::fprintf(stderr, "%s: cannot read it\n", po_name.c_str());
    return 1;
  }
  std::vector<escort::catalogue::PoEntry> entries;
  try {
    entries = escort::catalogue::read_po(po_text);
  } catch (const escort::catalogue::PoError& e) {
    std::fprintf(stderr, "%s:%d: %s\n", po_name.c_str(), e.line, e.what());
    return 1;
  }

  std::vector<escort::catalogue::GameText> texts;
  for (int i = 3; i < argc; ++i) {
    std::string source;
    if (!read_file(argv[i], source)) {
      std::fprintf(stderr, "%s: cannot read it\n", argv[i]);
      return 1;
    }
    for (auto& t : escort::catalogue::game_texts(source, argv[i])) texts.push_back(std::move(t));
  }

  std::vector<std::string> problems = escort::catalogue::check_catalogue(entries, texts, po_name);
  for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
  if (!problems.empty()) {
    std::fprintf(stderr, "%s: %zu problem(s); the catalogue is refused\n", po_name.c_str(),
                 problems.size());
    return 1;
  }

  const std::filesystem::path out_dir = argv[2];
  if (!write_file(out_dir / "escort_catalogue.h", escort::catalogue::catalogue_header(entries)) ||
      !write_file(out_dir / "escort_catalogue.cpp", escort::catalogue::catalogue_source(entries)) ||
      !write_file(out_dir / "escort_characters.txt",
                  escort::catalogue::shown_characters(entries, texts))) {
    std::fprintf(stderr, "make_catalogue: cannot write into %s\n", out_dir.c_str());
    return 1;
  }
  return 0;
}
