// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/sdl/ending_signals.h"

#include <signal.h>

#include <csignal>

namespace escort {

namespace {

volatile std::sig_atomic_t noted = 0;

// SIGPIPE too: caught, a write to a closed pipe (standard error gone)
// ends the game as the others do rather than there and then.
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE};

extern "C" void note_signal(int sig) { noted = sig; }

}  // namespace

void catch_ending_signals() {
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  // Calls it interrupts carry on: the host looks at the note often enough.
  action.sa_flags = SA_RESTART;
  for (int sig : kEndingSignals) sigaction(sig, &action, nullptr);
}

int ending_signal() { return noted; }

void die_of_ending_signal() {
  const int sig = noted;
  if (sig == 0) return;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
  raise(sig);
}

}  // namespace escort
