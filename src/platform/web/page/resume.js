// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The page's side of the resume (kept_run.h, resume_host.h): what the page
// says of a kept run it did not play again, and the "New game" button that
// drops the kept run.
import {
  kKeptRunBuild,
  kKeptRunDir,
  kKeptRunGame,
  kKeptRunKeys,
  kKeptRunOtherBuild,
  kKeptRunResults,
  kKeptRunResultsChanged,
  kKeptRunResumed,
} from './page_contract.js';
import { kResultsDir } from './results_storage.js';

// FS: the game's file system; keep(): writes the results back, true when
// stored; say(text): the page's message; reload(): starts the page anew.
export function createResume({ FS, keep, say, words, state, reload }) {
  state.resumed = null; // { keys replayed, ms from navigation to the hand-over }

  // what: kKeptRunResumed, kKeptRunOtherBuild, kKeptRunResultsChanged or
  // another (unreadable); keys: how many were replayed; now: ms since
  // navigation.
  function keptRun(what, keys, now) {
    if (what === kKeptRunResumed) {
      state.resumed = { keys: keys, ms: now };
    } else if (what === kKeptRunOtherBuild) {
      say(words.otherBuild);
    } else if (what === kKeptRunResultsChanged) {
      say(words.resultsChanged);
    } else {
      say(words.runNotRead);
    }
  }

  // The results stay; the game left unfinished is dropped on purpose and the
  // page starts again at the title, once the results are stored without it.
  async function newGame() {
    for (const path of [kKeptRunGame, kKeptRunKeys, kKeptRunResults, kKeptRunBuild]) {
      try {
        FS.unlink(kResultsDir + '/' + path);
      } catch (e) {
        // not there
      }
    }
    try {
      FS.rmdir(kResultsDir + '/' + kKeptRunDir);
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
