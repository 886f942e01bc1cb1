// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The results file KIROKU.DAT: appending a result and the reading rule.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "screen/host.h"

namespace escort {

inline constexpr const char* kResultsFile = "KIROKU.DAT";

// How long a store or a reading waits for another program to let go of
// the file before it gives up with kFileInUseError; the window says it
// waits after kFileInUseNotice.
inline constexpr int kFileInUseWaitMs = 10000;
inline constexpr int kFileInUseNoticeMs = 1000;
inline constexpr int kFileInUseError = 71;

// More than any results file of the game holds (some four million battles).
inline constexpr std::size_t kMaxResultsBytes = 64u << 20;

// The longest line a store writes: five numbers of at most 40 characters
// (-FLT_MAX written out whole), four commas, CR LF.
inline constexpr std::size_t kLongestResultLine = 5 * 40 + 4 + 2;

// Appends the result of the battle that just ended, as one line, under an
// exclusive lock; first cuts off an unfinished last line that a killed store
// could have left, and ends any other unfinished last line.
void store_result(Game& g);

// Stores the result of a decided battle that end_battle has not stored yet
// (g.decided), as store_result would have: for a program made to end first.
void store_decided_result(Game& g);

// The line store_result writes for these five values, CR LF included.
std::string result_line(const BattleResult& r);

// Reads every record of KIROKU.DAT by the reading rule, under a shared lock,
// waiting for it through host as a store does.
// Errors: 53 no file, 70 not allowed to read it, 57 a read fault or not a
// regular file, 62 a record cut short, 7 a file too large to hold, 71 the
// file held by another program for longer than kFileInUseWaitMs.
// A link refused by `link` is error 57.
std::vector<BattleResult> read_results(Host& host, ResultsLink link = ResultsLink::kFollowed);

// The reading rule on the bytes of a results file (error 62 or 6): one
// leading byte order mark and an unfinished last line are left out.
std::vector<BattleResult> parse_results(std::string_view bytes);

// The fatal error for a failed append, from the system's error code.
int store_error_number(int err);

}  // namespace escort
