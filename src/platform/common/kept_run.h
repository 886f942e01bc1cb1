// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The run a host keeps beside the results, so that a reload, a closed tab or
// window, a crash, a killed process or a lost display comes back to the
// screen it left. The run's folder holds build, naming the build that played
// it, KIROKU.DAT, the results file as it was when the run began, and keys,
// its keys and clock readings as a recording writes them. The page keeps it
// in run/ beside its results (what IndexedDB keeps), the window in its state
// folder. A run that ends leaves nothing.
//
// keys and KIROKU.DAT are the whole run from the title, a recording the
// player's battles keep. Playing it all again would take longer with every
// battle, so from the second game on the folder also holds game: the state
// the game in progress began from (carried_game.h), with where its keys
// begin in keys and the results as they stood then. A take-up plays only
// that game's keys, from that state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/common/key_script.h"
#include "platform/common/page_contract.h"

namespace escort {

// The page's run folder, in the current directory beside KIROKU.DAT (the
// names the page shares).
using page::kKeptRunDir;
using page::kKeptRunGame;
using page::kKeptRunKeys;

// The most keys a take-up plays again (those of the game in progress, or of
// the whole run while it is in its first game): some hundred battles, still
// played again in about a second. A run with more was not left by the game,
// and playing it again would freeze the game.
inline constexpr std::size_t kMaxKeptRunBytes = 1u << 20;

// The whole of the regular file at path, never read through a link; nothing
// when it cannot be read.
std::optional<std::string> read_file(const std::string& path);

enum class KeptRun { None, Found, OtherBuild, Unreadable, ResultsChanged };

// What the last run left in the folder dir when it did not end. held is
// KIROKU.DAT (of the current directory) as it is now. For a run of this
// build that began from held, or from the start of it (the run stored
// battles since), KIROKU.DAT is put back as it was when that run began and
// script holds its keys. A run of another build, one that cannot be read or
// is larger than kMaxKeptRunBytes, and one that began from other results
// (ResultsChanged) are dropped, the results kept; so is one without keys
// (None), which is no more than a new start. No link in dir is
// followed: such a file is unreadable.
//
// A run in a later game than its first is taken up from where that game
// began: KIROKU.DAT is put back as it stood then, script holds that game's
// keys only, and carried the state it began from (empty for the first
// game; such a run without carried is unreadable). Such a run is found even
// without keys to play: it begins at that game's briefing.
KeptRun take_kept_run(const std::string& dir, const std::string& build, const std::string& held,
                      KeyScript& script, std::string* carried = nullptr);

// The player plays again: the game that begins now began from carried, at
// byte keys_at of the run's keys (what its recording has written so far),
// with KIROKU.DAT as it is now. Replaces what the run kept of the last game
// whole or not at all; false when it could not be written.
bool keep_next_game(const std::string& dir, std::int64_t keys_at, const std::string& carried);

// KIROKU.DAT as it is now; empty when it cannot be read.
std::string results_now();

// The results to take a run up against: KIROKU.DAT as it is now, or, when
// the last take-up in dir ended before its hand-over (killed while it
// played the keys again), the results it held then, put back first.
std::string results_held(const std::string& dir);

// Whether the run played again stored what the results held when it was
// taken, no more and no less; when not, puts those results back. A run
// whose keys store battles never played is found out here. Either way the
// take-up is over: results_held gives KIROKU.DAT as it is from then on.
bool replay_kept_results(const std::string& dir, const std::string& held);

// Begins keeping in dir the run that starts now, or goes on keeping the one
// taken (resumed: its start stays; the keys of the game taken up are
// written anew as the replay takes them, after those of the games before). dir and its files are
// the player's alone (0700, 0600). Returns the descriptor the recording writes to, or -1 when the
// run cannot be kept (the game plays all the same).
int keep_run(const std::string& dir, const std::string& build, bool resumed);

// The run ended, or the player asked for a new game: nothing to resume.
void drop_kept_run(const std::string& dir);

}  // namespace escort
