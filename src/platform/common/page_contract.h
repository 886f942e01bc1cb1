// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// What the page's JavaScript shares with the C++ hosts, written once: the
// browser build makes page_contract.js of it (page_contract_js.cpp), which
// the page's modules import.
#pragma once

#include <string_view>

namespace escort::page {

// The codes the page gives the keys that are not characters; a character
// comes as its own code when the game takes it (is_key_char).
inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyUp = 0x101;
inline constexpr int kKeyDown = 0x102;
inline constexpr int kKeyLeft = 0x103;
inline constexpr int kKeyRight = 0x104;

// The bell, in the window and on the page: a square wave, then a gap so
// that beeps in a row stay apart; a beep asked for while this much sound is
// still queued is dropped. The level is of a 16-bit sample's full scale.
inline constexpr int kBellHz = 2000;
inline constexpr int kBellMs = 80;
inline constexpr int kBellGapMs = 40;
inline constexpr int kBellLevel = 6000;
inline constexpr int kBellFullScale = 32768;
inline constexpr int kBellMostQueuedMs = 500;

// The speeds of the page's watch and the window's replay, in the order
// "faster" goes round them: the quarters of each of the game's pauses
// waited (whole, a quarter, none).
inline constexpr int kWatchPauseQuarters[] = {4, 1, 0};

// A saved picture's name: this (strftime's form, local time), then the
// suffix (the window puts -2, -3 ... between them for a name already
// taken).
inline constexpr const char* kPictureNameForm = "escort-%Y%m%d-%H%M%S";
inline constexpr const char* kPictureSuffix = ".png";

// The run the page keeps beside the results (kept_run.h), in the results'
// folder: the build that played it, the results file as it was when the
// run began, its keys.
inline constexpr const char* kKeptRunDir = "run";
inline constexpr const char* kKeptRunBuild = "run/build";
inline constexpr const char* kKeptRunResults = "run/KIROKU.DAT";
inline constexpr const char* kKeptRunKeys = "run/keys";
// Where the game in progress began, when it is not the first of the run:
// what it carried over, and where in the keys and the results it began.
inline constexpr const char* kKeptRunGame = "run/game";
constexpr bool in_kept_run_dir(std::string_view path) {
  return path.size() > std::string_view(kKeptRunDir).size() + 1 && path.starts_with(kKeptRunDir) &&
         path[std::string_view(kKeptRunDir).size()] == '/';
}
static_assert(in_kept_run_dir(kKeptRunBuild) && in_kept_run_dir(kKeptRunResults) &&
              in_kept_run_dir(kKeptRunKeys) && in_kept_run_dir(kKeptRunGame));

// Where the page puts a results file the player imports, for main's check
// with the game's reader: the game's memory folder, never the results'.
inline constexpr const char* kImportedResultsPath = "/tmp/imported-KIROKU.DAT";

// What main tells the page of the run it kept.
// ResultsChanged: begun from other results than the page holds, or storing
// battles never played; dropped, the results kept.
enum class KeptRunNews { Resumed = 1, OtherBuild = 2, Unreadable = 3, ResultsChanged = 4 };

}  // namespace escort::page
