// The page's side of the resume (kept_run.h, resume_host.h): the build's
// identity that a kept run must match, what the page says of a kept run it
// did not play again, and the "New game" button that drops the kept run.
(function () {
  'use strict';

  const page = Module.escortPage;
  // The SHA-256 of escort.wasm, written here by the build (build_id.cmake).
  page.buildId = '@ESCORT_BUILD_ID@';

  page.state.resumed = null; // { keys replayed, ms from navigation to the hand-over }

  const kResumed = 1;
  const kOtherBuild = 2;

  page.keptRun = (what, keys) => {
    if (what === kResumed) {
      page.state.resumed = { keys: keys, ms: performance.now() };
    } else if (what === kOtherBuild) {
      page.showMessage(escortWords.words.otherBuild);
    } else {
      page.showMessage(escortWords.words.runNotRead);
    }
  };

  // The results stay; the game left unfinished is dropped on purpose and the
  // page starts again at the title.
  async function newGame() {
    const run = page.resultsDir + '/run';
    for (const name of ['keys', 'KIROKU.DAT', 'build']) {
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
    if (!(await page.keepResults())) {
      page.showMessage(escortWords.words.newGameWaits);
      return;
    }
    window.location.reload();
  }

  // Only once this page holds the results: a page that waits for another
  // tab must not write over what that one stores.
  const newButton = document.getElementById('new');
  page.button(newButton, newGame);
  Module['onRuntimeInitialized'] = () => {
    newButton.hidden = false;
  };
  // A page that cannot start lets go of the results.
  const refuse = page.refuse;
  page.refuse = (why) => {
    newButton.hidden = true;
    refuse(why);
  };
})();
