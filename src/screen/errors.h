// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Control transfers of the game. Each is thrown where it happens and caught
// at exactly one place, so no routine has to test a flag after every call.
#pragma once

namespace escort {

// A numbered fatal error (5, 6, 9, 53, ...). Caught by run_program, which
// shows the report, waits for a key and ends the program with status 1.
struct FatalError {
  int number;
};

// The program ends with this exit status (end_program, a closed window, the
// headless runner out of keys). Caught by run_program.
struct ProgramExit {
  int status;
};

// The battle is over: end_battle is entered and everything in progress is
// abandoned. Caught by show_briefing, which then runs end_battle.
struct BattleOver {};

}  // namespace escort
