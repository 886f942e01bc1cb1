// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The page's side of the resume (kept_run.h, resume_host.h): what the page
// says of a kept run it did not play again, and the "New game" button that
// drops the kept run.
import { kResultsDir } from './results_storage.js';

// What main says became of the run the page kept.
export const kResumed = 1;
export const kOtherBuild = 2;
// Begun from other results than the page holds, or storing battles never
// played: dropped, the results kept.
export const kResultsChanged = 4;
// The kept run's files, in the results folder.
export const kKeptRunDir = 'run';
export const kKeptRunFiles = ['keys', 'KIROKU.DAT', 'build'];

// FS: the game's file system; keep(): writes the results back, true when
// stored; say(text): the page's message; reload(): starts the page anew.
export function createResume({ FS, keep, say, words, state, reload }) {
  state.resumed = null; // { keys replayed, ms from navigation to the hand-over }

  // what: kResumed, kOtherBuild, kResultsChanged or another (unreadable); keys: how many
  // were replayed; now: ms since navigation.
  function keptRun(what, keys, now) {
    if (what === kResumed) {
      state.resumed = { keys: keys, ms: now };
    } else if (what === kOtherBuild) {
      say(words.otherBuild);
    } else if (what === kResultsChanged) {
      say(words.resultsChanged);
    } else {
      say(words.runNotRead);
    }
  }

  // The results stay; the game left unfinished is dropped on purpose and the
  // page starts again at the title, once the results are stored without it.
  async function newGame() {
    const run = kResultsDir + '/' + kKeptRunDir;
    for (const name of kKeptRunFiles) {
      try {
        FS.unlink(run + '/' + name);
      } catch (e) {
        // not there
      }
    }
    try {
      FS.rmdir(run);
    } catch (e) {
      // not there
    }
    if (!(await keep())) {
      say(words.newGameWaits);
      return false;
    }
    reload();
    return true;
  }

  return { keptRun, newGame };
}
