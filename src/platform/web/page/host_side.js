// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The page's side of the browser host (web_host.cpp, web_main.cpp): the
// object the game's code calls as Module.escortPage. Built from the page's
// parts, which page.js makes for the window.

// The game's main takes ?clock=HH:MM:SS, ?pauses=0 and ?lang= as
// arguments, and checks them; without ?lang= the page's language.
export function gameArguments(search, language) {
  const args = [];
  const params = new URLSearchParams(search);
  for (const [name, value] of params) {
    if (name === 'clock' || name === 'pauses' || name === 'lang') args.push('--' + name, value);
  }
  if (!params.has('lang')) args.push('--lang', language);
  return args;
}

// parts: { state, keys (keys.js), draw(pixels, y0, y1), ring(sounded) and
// audioState() (bell.js), keep() (the results' write-back), lock (the
// results lock), say(text), showAgain(shown), words, keptRun(what, keys),
// resultsDamaged() (KIROKU.DAT cannot be read: the page offers a way out),
// showRows(text, changed, cppUs), question(q) (what the key wait asks:
// question.js), refused() (what else a page that cannot
// start puts away), sleep(ms) }.
export function createHostSide(parts) {
  const { state, keys, say, words } = parts;
  return {
    state: state,
    draw: parts.draw,
    waitForKey: (ms) => keys.wait(ms),
    takeKey: () => keys.take(),
    flushKeys: () => keys.flush(),
    sleep: parts.sleep,
    bell() {
      state.beeps += 1;
      parts.ring(() => {
        state.tones += 1;
      });
    },
    audioState: parts.audioState,
    keepResults: parts.keep,
    // Shows that the program ended and waits until the player starts it
    // again (Return, or the "Play again" button).
    async waitForRestart(status) {
      state.ended = status;
      say(status === 0 ? words.ended : words.stopped(status));
      parts.showAgain(true);
      await keys.waitForReturn();
      state.ended = null;
      parts.showAgain(false);
      say('');
    },
    // The game cannot start: says why and lets go of the results, so that
    // another page of this browser can have them.
    refuse(why) {
      say(words.cannotStart(why));
      parts.lock.release();
      parts.refused();
    },
    keptRun: parts.keptRun,
    resultsDamaged: parts.resultsDamaged,
    showRows: parts.showRows,
    question: parts.question,
  };
}
