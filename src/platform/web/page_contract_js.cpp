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

// One line of the module: NAME is VALUE, a JavaScript literal.
std::string constant(const char* name, const std::string& value) {
  return "export const " + std::string(name) + " = " + value + ";\n";
}

std::string number(const char* name, long value) { return constant(name, std::to_string(value)); }

std::string number(const char* name, page::KeptRunNews news) {
  return number(name, static_cast<long>(news));
}

template <std::size_t N>
std::string numbers(const char* name, const int (&values)[N]) {
  std::string list;
  for (int v : values) list += (list.empty() ? "" : ", ") + std::to_string(v);
  return constant(name, "[" + list + "]");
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
  return constant(name, "'" + std::string(value) + "'");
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
  for (const std::string& line : {
           number("kPictureWidth", kPlaneWidth),
           number("kPictureHeight", kPlaneHeight),
           number("kTextRows", kTextRows),
           number("kTextCols", kTextCols),
           number("kReverseBegins", kReverseBegins),
           number("kReverseEnds", kReverseEnds),
           number("kKeyReturn", page::kKeyReturn),
           number("kKeyBackspace", page::kKeyBackspace),
           number("kKeyUp", page::kKeyUp),
           number("kKeyDown", page::kKeyDown),
           number("kKeyLeft", page::kKeyLeft),
           number("kKeyRight", page::kKeyRight),
           number("kFirstKeyChar", first),
           number("kLastKeyChar", last),
           number("kBellHz", page::kBellHz),
           number("kBellMs", page::kBellMs),
           number("kBellGapMs", page::kBellGapMs),
           number("kBellLevel", page::kBellLevel),
           number("kBellFullScale", page::kBellFullScale),
           number("kBellMostQueuedMs", page::kBellMostQueuedMs),
           numbers("kWatchPauseQuarters", page::kWatchPauseQuarters),
           text("kPictureNameForm", page::kPictureNameForm),
           text("kPictureSuffix", page::kPictureSuffix),
           text("kResultsFile", kResultsFile),
           text("kImportedResultsPath", page::kImportedResultsPath),
           text("kKeptRunDir", page::kKeptRunDir),
           text("kKeptRunBuild", page::kKeptRunBuild),
           text("kKeptRunResults", page::kKeptRunResults),
           text("kKeptRunKeys", page::kKeptRunKeys),
           text("kKeptRunGame", page::kKeptRunGame),
           number("kKeptRunResumed", page::KeptRunNews::Resumed),
           number("kKeptRunOtherBuild", page::KeptRunNews::OtherBuild),
           number("kKeptRunUnreadable", page::KeptRunNews::Unreadable),
           number("kKeptRunResultsChanged", page::KeptRunNews::ResultsChanged),
       })
    js += line;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(js.data(), 1, js.size(), out) != js.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "page_contract_js: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
