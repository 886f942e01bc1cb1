// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The keys the game takes, from the keyboard and the pad, as the codes the
// page's host (web_host.cpp) reads: characters as themselves, the others by
// codes of their own. One queue holds them in the order they were pressed.
import {
  kFirstKeyChar,
  kKeyBackspace,
  kKeyDown,
  kKeyLeft,
  kKeyReturn,
  kKeyRight,
  kKeyUp,
  kLastKeyChar,
} from './page_contract.js';

const kSpecialKeys = {
  Enter: kKeyReturn,
  Backspace: kKeyBackspace,
  ArrowUp: kKeyUp,
  ArrowDown: kKeyDown,
  ArrowLeft: kKeyLeft,
  ArrowRight: kKeyRight,
};

// Held, these would answer and play turns the player never chose: they do
// not repeat, from the pad or the keyboard.
const kNotRepeated = new Set([kKeyReturn, 0x20, 0x59, 0x79, 0x4e, 0x6e]); // Space, Y, y, N, n

// The code of a `key` value (as a keydown has it, and a pad key's
// data-key), or 0.
export function codeOfKey(key) {
  if (Object.prototype.hasOwnProperty.call(kSpecialKeys, key)) return kSpecialKeys[key];
  if (key.length === 1) {
    const c = key.charCodeAt(0);
    if (c >= kFirstKeyChar && c <= kLastKeyChar) return c;
  }
  return 0;
}

// The code of a keydown the game takes, or 0 for one left to the browser
// (F12, shortcuts, the function keys, Tab).
export function gameKey(event) {
  const altGraph = event.getModifierState && event.getModifierState('AltGraph');
  if ((event.ctrlKey || event.metaKey || event.altKey) && !altGraph) return 0;
  // By position, so the keypad gives digits whatever NumLock says.
  if (/^Numpad[0-9]$/.test(event.code)) return event.code.charCodeAt(6);
  return codeOfKey(event.key);
}

// A focused button (or any other control) is pressed by Space and Return,
// as in every page; the game does not see them then.
export function pressesControl(event) {
  if (event.key !== 'Enter' && event.key !== ' ') return false;
  const target = event.target;
  return !!(target && target.closest && target.closest('button, a[href], input, select, textarea'));
}

// The queue of the game's keys. state: the page's figures (keysTaken,
// waiting). timers: { setTimeout, clearTimeout }.
export function createKeys(state, timers) {
  const keys = [];
  let keyWaiter = null;
  let restartWaiter = null;
  let lastKeyTime = null;
  let shut = false;

  return {
    // Every key for the game comes through here, the keyboard's and the
    // pad's. While the program waits to start again only Return counts.
    // A repeat waits for no earlier key: one that comes while the game has
    // not read them all is dropped, so a held key never runs ahead.
    queue(code, repeat, time) {
      if (shut) return;
      if (restartWaiter) {
        if (code === kKeyReturn && !repeat) restartWaiter();
        return;
      }
      if (repeat && (kNotRepeated.has(code) || keys.length > 0)) return;
      keys.push({ code: code, time: time, repeat: repeat });
      if (keyWaiter) keyWaiter();
    },
    // While shut (another tab has the game) keys go nowhere.
    shut(on) {
      shut = on;
      if (on) keys.length = 0;
    },
    // The key of CODE let go: its repeats the game has not read go too.
    release(code) {
      for (let i = keys.length - 1; i >= 0; --i) {
        if (keys[i].repeat && keys[i].code === code) keys.splice(i, 1);
      }
    },
    // The oldest key's code, or 0.
    take() {
      const key = keys.shift();
      if (!key) return 0;
      state.keysTaken += 1;
      lastKeyTime = key.time;
      return key.code;
    },
    // The time of the key taken last, once: what its picture is timed from.
    takeKeyTime() {
      const time = lastKeyTime;
      lastKeyTime = null;
      return time;
    },
    // Resolves when a key is waiting or after ms milliseconds.
    wait(ms) {
      if (keys.length) return Promise.resolve();
      return new Promise((resolve) => {
        const finish = () => {
          timers.clearTimeout(timer);
          keyWaiter = null;
          state.waiting = false;
          resolve();
        };
        const timer = timers.setTimeout(finish, ms);
        keyWaiter = finish;
        state.waiting = true;
      });
    },
    flush() {
      keys.length = 0;
    },
    // Resolves at the next Return, the queue emptied.
    waitForReturn() {
      return new Promise((resolve) => {
        restartWaiter = () => {
          restartWaiter = null;
          keys.length = 0;
          resolve();
        };
      });
    },
    // Ends waitForReturn as a Return would (the "Play again" button).
    restart() {
      if (restartWaiter) restartWaiter();
    },
  };
}
