// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// SIGTERM, SIGINT, SIGHUP, SIGQUIT and SIGPIPE (a logout, Ctrl+C or the
// Ctrl+\ key in the terminal, a closed terminal or pipe) end the game as its
// close button does: the window's host sees them at its next event, so a
// decided battle is still stored.
#pragma once

namespace escort {

// From now on these signals are noted instead of ending the program.
void catch_ending_signals();

// The signal noted, or 0.
int ending_signal();

// Once the program has done its ending: dies of the signal noted, as it
// would have without catching it, so that its parent learns why.
void die_of_ending_signal();

}  // namespace escort
