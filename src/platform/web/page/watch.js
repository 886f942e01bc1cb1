// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Watching a recording: where it comes from (a #watch= link, a .keys file
// opened or dropped on the page, one of the player's battles), the page's
// side of the game's watch host (watch_host.cpp) and its controls: pause and
// go on, one key at a time, faster, leave. A watching page takes no keys
// into the game, keeps its results in memory and never touches the
// player's results or kept run: it opens none of them.
import { kWatchPauseQuarters } from './page_contract.js';
import { decodeWatch, kMaxRecordingBytes, recordingText, WatchLinkError } from './watch_link.js';

// What a page about to reload hands the next one to watch.
const kWatchKey = 'escort-watch';
// The recording and the results the watch starts from, in the game's
// (memory) folder.
export const kWatchFile = 'watch.keys';

// The speeds: how much of each pause is waited (the window's replay waits
// the same), and the time before each key (a recording holds no typing
// times).
const kKeyMs = [120, 30, 0];
export const kSpeeds = kWatchPauseQuarters.map((quarters, i) => ({ pause: quarters / 4, keyMs: kKeyMs[i] }));

// What this page is to watch: { text, results } (results: the KIROKU.DAT
// the recording starts from, or null), null when it is to play, or
// { error } for a link that is damaged or no recording's.
export async function watchSource(win) {
  let handed = null;
  try {
    handed = win.sessionStorage.getItem(kWatchKey);
    if (handed !== null) win.sessionStorage.removeItem(kWatchKey);
  } catch (e) {
    handed = null;
  }
  if (handed !== null) {
    try {
      const { text, results } = JSON.parse(handed);
      if (typeof text === 'string') return { text, results: typeof results === 'string' ? results : null };
    } catch (e) {
      // a page of another build: play
    }
  }
  try {
    const text = await decodeWatch(win.location.hash);
    return text === null ? null : { text, results: null };
  } catch (e) {
    if (e instanceof WatchLinkError) return { error: e.message };
    throw e;
  }
}

// Starts a watch of this text in a page of its own: the running game (its
// kept run written before every key wait) goes away, the watch page comes.
// results: the KIROKU.DAT to start from, or nothing. False when the
// browser would not hand it over.
export function startWatch(win, text, results) {
  try {
    win.sessionStorage.setItem(kWatchKey, JSON.stringify({ text, results: results || null }));
  } catch (e) {
    return false;
  }
  reloadWithout(win);
  return true;
}

// The page again at its address without a fragment: a watch link's page
// then plays.
export function reloadWithout(win) {
  if (win.location.hash) {
    const url = new URL(win.location.href);
    url.hash = '';
    win.location.replace(url.href.replace(/#$/, ''));
  } else {
    win.location.reload();
  }
}

// The recording in a file the player opened or dropped; throws
// WatchLinkError when it is not one.
export async function fileText(file) {
  if (file.size > kMaxRecordingBytes) throw new WatchLinkError('too long');
  return recordingText(new Uint8Array(await file.arrayBuffer()));
}

// The watch's controls and the game's calls. state: the page's figures
// (watch: { keys, paused, speed, ended }); buttons: { pause, step,
// faster, leave } (elements); show(text): the page's message; leave():
// back to the game.
export function createWatch({ state, words, say, timers, buttons, leave }) {
  // keys: how many the game has had; held: it waits at a key for the
  // controls (paused).
  const watch = { keys: 0, held: false, paused: false, speed: 0, ended: false, status: null };
  state.watching = true;
  state.watch = watch;
  let stepping = false; // one key let go while paused: its pauses run
  let allowance = 0;
  let wake = null;

  const sleep = (ms) => new Promise((resolve) => timers.setTimeout(resolve, ms));
  const poke = () => {
    if (wake) wake();
  };
  const held = () =>
    new Promise((resolve) => {
      wake = () => {
        wake = null;
        resolve();
      };
    });

  function tell() {
    buttons.pause.textContent = watch.paused ? words.watchGoOn : words.watchPause;
    buttons.pause.setAttribute('aria-pressed', String(watch.paused));
    buttons.step.disabled = !watch.paused || watch.ended;
    buttons.faster.textContent = words.watchSpeed(watch.speed);
    if (watch.ended) say(watch.status === null ? words.watchEnded(watch.keys) : words.watchDone);
    else say(watch.paused ? words.watchPaused(watch.keys) : words.watching);
  }

  const controls = {
    pauseOrGoOn() {
      watch.paused = !watch.paused;
      tell();
      poke();
    },
    step() {
      if (!watch.paused || watch.ended) return;
      allowance += 1;
      poke();
    },
    faster() {
      watch.speed = (watch.speed + 1) % kSpeeds.length;
      tell();
      poke();
    },
    leave,
  };

  // The keyboard while watching: nothing reaches the game.
  function key(event) {
    const actions = {
      ' ': controls.pauseOrGoOn,
      p: controls.pauseOrGoOn,
      '.': controls.step,
      ArrowRight: controls.step,
      f: controls.faster,
      F: controls.faster,
      '+': controls.faster,
      Escape: controls.leave,
    };
    const action = actions[event.key];
    if (!action || event.ctrlKey || event.metaKey || event.altKey) return;
    event.preventDefault();
    if (!event.repeat || action === controls.step) action();
  }

  // The game asks for its next key (keys went before it).
  async function watchKey(keys) {
    watch.keys = keys;
    stepping = false;
    if (watch.paused) tell();
    for (;;) {
      if (!watch.paused) {
        const ms = kSpeeds[watch.speed].keyMs;
        // Even at full speed the page gets its turn at every key.
        await sleep(ms);
        if (watch.paused) continue;
        break;
      }
      if (allowance > 0) {
        allowance -= 1;
        stepping = true;
        break;
      }
      watch.held = true;
      await held();
      watch.held = false;
    }
    watch.keys = keys + 1;
  }

  // A pause of the game, shortened or dropped at the faster speeds; held
  // while paused, but for a key let go on its own.
  async function watchSleep(ms) {
    let left = ms * kSpeeds[watch.speed].pause;
    while (left > 0) {
      if (watch.paused && !stepping) {
        await held();
        left = Math.min(left, ms * kSpeeds[watch.speed].pause);
        continue;
      }
      const slice = Math.min(left, 100);
      await sleep(slice);
      left -= slice;
    }
  }

  function finish(status) {
    watch.ended = true;
    watch.status = status;
    tell();
    return new Promise(() => {});
  }

  tell();
  return {
    controls,
    key,
    calls: {
      watchKey,
      watchSleep,
      watchEnded: (keys) => {
        watch.keys = keys;
        watch.held = true;
        return finish(null);
      },
      watchDone: (status) => finish(status),
    },
  };
}
