// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Writes page_contract.js, the page's module of what it shares with the
// C++ (platform/common/page_contract.h; the picture's and the text grid's
// sizes, the results file's name, the characters a key may give, the marks
// of reverse video in the text mirror's rows), at build time:
//   page_contract_js OUT.js
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/common/page_contract.h"
#include "platform/common/text_rows.h"
#include "records/results_file.h"
#include "screen/host.h"
#include "screen/screen.h"

namespace {

using namespace escort;

std::string number(const char* name, long value) {
  return "export const " + std::string(name) + " = " + std::to_string(value) + ";\n";
}

// A JavaScript string of printable ASCII but quotes and backslashes,
// which is all these names need.
std::string text(const char* name, const char* value) {
  for (const char* c = value; *c; ++c) {
    if (*c < 0x20 || *c > 0x7E || *c == '\'' || *c == '\\') {
      std::fprintf(stderr, "page_contract_js: %s needs quoting\n", name);
      std::exit(1);
    }
  }
  return "export const " + std::string(name) + " = '" + value + "';\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: page_contract_js OUT.js\n");
    return 2;
  }
  // The characters a key gives, as one range.
  int first = -1, last = -1;
  for (int c = 0; c < 0x110000; ++c) {
    if (!is_key_char(c)) continue;
    if (first < 0) first = c;
    if (last >= 0 && c != last + 1) {
      std::fprintf(stderr, "page_contract_js: the key characters are not one range\n");
      return 1;
    }
    last = c;
  }
  std::string js =
      "// Made by the build from platform/common/page_contract.h and the game's\n"
      "// headers: what the page shares with the C++. Not to be edited.\n";
  js += number("kPictureWidth", kPlaneWidth);
  js += number("kPictureHeight", kPlaneHeight);
  js += number("kTextRows", kTextRows);
  js += number("kTextCols", kTextCols);
  js += number("kReverseBegins", kReverseBegins);
  js += number("kReverseEnds", kReverseEnds);
  js += number("kKeyReturn", page::kKeyReturn);
  js += number("kKeyBackspace", page::kKeyBackspace);
  js += number("kKeyUp", page::kKeyUp);
  js += number("kKeyDown", page::kKeyDown);
  js += number("kKeyLeft", page::kKeyLeft);
  js += number("kKeyRight", page::kKeyRight);
  js += number("kFirstKeyChar", first);
  js += number("kLastKeyChar", last);
  js += number("kBellHz", page::kBellHz);
  js += number("kBellMs", page::kBellMs);
  js += number("kBellGapMs", page::kBellGapMs);
  js += number("kBellLevel", page::kBellLevel);
  js += number("kBellFullScale", page::kBellFullScale);
  js += number("kBellMostQueuedMs", page::kBellMostQueuedMs);
  js += text("kPictureNameForm", page::kPictureNameForm);
  js += text("kPictureSuffix", page::kPictureSuffix);
  js += text("kResultsFile", kResultsFile);
  js += text("kImportedResultsPath", page::kImportedResultsPath);
  js += text("kKeptRunDir", page::kKeptRunDir);
  js += text("kKeptRunBuild", page::kKeptRunBuild);
  js += text("kKeptRunResults", page::kKeptRunResults);
  js += text("kKeptRunKeys", page::kKeptRunKeys);
  js += number("kKeptRunResumed", static_cast<int>(page::KeptRunNews::Resumed));
  js += number("kKeptRunOtherBuild", static_cast<int>(page::KeptRunNews::OtherBuild));
  js += number("kKeptRunUnreadable", static_cast<int>(page::KeptRunNews::Unreadable));
  js += number("kKeptRunResultsChanged", static_cast<int>(page::KeptRunNews::ResultsChanged));
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(js.data(), 1, js.size(), out) != js.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "page_contract_js: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
