// The run the page keeps beside the results, in the folder that IndexedDB
// keeps (the current directory), so that a reload, a closed tab or a tab the
// browser discarded comes back to the screen it left: run/build names the
// build that played it, run/KIROKU.DAT is the results file as it was when
// the run began, run/keys its keys and clock readings as a recording writes
// them. A run that ends leaves nothing.
#pragma once

#include <string>

#include "platform/common/key_script.h"

namespace escort {

inline constexpr const char* kKeptRunDir = "run";
inline constexpr const char* kKeptRunKeys = "run/keys";

enum class KeptRun { None, Found, OtherBuild, Unreadable };

// What the last run left when it did not end. For a run of this build,
// KIROKU.DAT is put back as it was when that run began and script holds its
// keys; a run of another build, or one that cannot be read, is dropped.
KeptRun take_kept_run(const std::string& build, KeyScript& script);

// Begins keeping the run that starts now, or goes on keeping the one taken
// (resumed: its start stays; its keys are written anew as the replay takes
// them). Returns the descriptor the recording writes to, or -1 when the run
// cannot be kept (the game plays all the same).
int keep_run(const std::string& build, bool resumed);

// The run ended, or the player asked for a new game: nothing to resume.
void drop_kept_run();

}  // namespace escort
