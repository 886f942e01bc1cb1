// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Snapshots of the screen: NAME.txt (the text layer in UTF-8), NAME.attr (the
// text colour codes) and NAME.png (the picture).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "screen/frame.h"
#include "screen/screen.h"

namespace escort {

// The text layer as 25 lines of UTF-8, each ended by "\n", trailing blanks
// removed; a double-byte character is written once for its two cells and a
// half without its partner as a blank. text holds kTextRows * kTextCols cells.
std::string snapshot_text(const Cell* text);

// 25 lines of 80 base-32 digits (0-9, a-v), each cell's text colour code.
std::string snapshot_attr(const Cell* text);

// A snapshot file that could not be written; what() names it and says why.
struct SnapshotError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Writes the three files of a snapshot into dir, each under a temporary name
// of this run's own and then renamed into place, so that runs sharing the
// directory never mix their files and nothing planted there (a link) is
// written through. Throws SnapshotError, leaving no temporary file.
void write_snapshot(const Screen& screen, FrameComposer& composer, const std::filesystem::path& dir,
                    const std::string& name);

}  // namespace escort
