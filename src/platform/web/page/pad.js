// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The pad of keys on the screen, for phones and tablets: each
// <button data-key=…> sends the key whose `key` value it holds into the same
// queue as the keyboard, and repeats while held as a keyboard key does.
import { button } from './controls.js';

// As a keyboard repeats a held key: a wait, then a steady rate.
export const kRepeatDelayMs = 500;
export const kRepeatEveryMs = 50;
// The player's choice from the Keys button.
const kShownKey = 'escort-pad';

// The repeat of held keys. send(key, repeat, time) takes each key and
// lift(key) its release; timers: { setTimeout, clearTimeout, now }.
// press(id, key, time) sends the key and starts its repeat, and returns what
// releases it (null for a key already held: a second finger on it). As on a keyboard, only the key
// pressed last repeats; stop() ends the repeat (a page that loses the focus
// hears no release).
export function createRepeater(send, lift, timers) {
  let repeating = null; // the timer of the key that repeats
  const held = new Set();
  function press(id, key, time) {
    if (held.has(id)) return null;
    held.add(id);
    let timer = null;
    const again = () => {
      send(key, true, timers.now());
      timer = repeating = timers.setTimeout(again, kRepeatEveryMs);
    };
    timers.clearTimeout(repeating);
    send(key, false, time);
    timer = repeating = timers.setTimeout(again, kRepeatDelayMs);
    return () => {
      if (!held.delete(id)) return;
      timers.clearTimeout(timer);
      if (repeating === timer) repeating = null;
      lift(key);
    };
  }
  function stop() {
    timers.clearTimeout(repeating);
  }
  return { press, stop };
}

// The pad of this window's page; relayout() lays the page out again when
// it shows or hides. start(sender, lifter) takes SENDER(key, repeat, time)
// for the pad's keys and LIFTER(key) for their release.
export function createPad(win, relayout) {
  const document = win.document;
  const pad = document.getElementById('pad');
  const toggle = document.getElementById('keys');
  let send = () => {};
  let lift = () => {};
  const repeater = createRepeater((key, repeat, time) => send(key, repeat, time), (key) => lift(key), {
    setTimeout: (f, ms) => win.setTimeout(f, ms),
    clearTimeout: (t) => win.clearTimeout(t),
    now: () => win.performance.now(),
  });
  let chosen = false; // the player showed or hid it with the button
  // It gives way for good while it has nothing to send (a watch): hidden,
  // the player's choice kept as it was.
  let resting = false;

  function remembered() {
    try {
      return win.localStorage.getItem(kShownKey);
    } catch (e) {
      return null;
    }
  }

  function show(on, later) {
    if (pad.hidden === !on) return;
    pad.hidden = !on;
    toggle.setAttribute('aria-pressed', on ? 'true' : 'false');
    if (!later) relayout();
  }

  function choose() {
    chosen = true;
    show(pad.hidden);
    try {
      win.localStorage.setItem(kShownKey, pad.hidden ? 'hidden' : 'shown');
    } catch (e) {
      // Not remembered; this visit still changes.
    }
  }

  // One held key: sent once when pressed, then again while it stays down.
  function hold(key, event) {
    const release = repeater.press(key, key.dataset.key, event.timeStamp);
    if (!release) return;
    try {
      // Its release comes here wherever the pointer goes meanwhile.
      key.setPointerCapture(event.pointerId);
    } catch (e) {
      // A pointer that is gone already: the release events still come.
    }
    key.classList.add('down');
    const up = () => {
      release();
      key.classList.remove('down');
      key.removeEventListener('pointerup', up);
      key.removeEventListener('pointercancel', up);
      key.removeEventListener('lostpointercapture', up);
    };
    key.addEventListener('pointerup', up);
    key.addEventListener('pointercancel', up);
    key.addEventListener('lostpointercapture', up);
  }

  function onPointerDown(event) {
    const key = event.target.closest && event.target.closest('button[data-key]');
    if (!key || !pad.contains(key) || event.button > 0) return;
    // No focus, no selection, no compatibility mouse events, no gestures.
    event.preventDefault();
    hold(key, event);
  }

  // A press that comes with no pointer (a screen reader's, or the keyboard
  // on a focused key) sends the key once.
  function onClick(event) {
    const key = event.target.closest && event.target.closest('button[data-key]');
    if (!key || event.detail !== 0) return;
    send(key.dataset.key, false, event.timeStamp);
  }

  function start(sender, lifter) {
    send = sender;
    lift = lifter;
    pad.addEventListener('pointerdown', onPointerDown);
    pad.addEventListener('click', onClick);
    pad.addEventListener('contextmenu', (event) => event.preventDefault());
    win.addEventListener('blur', () => repeater.stop());
    button(toggle, choose);
    // It shows by itself for a finger: a coarse pointer, or the first touch.
    const stored = remembered();
    if (stored === 'shown' || stored === 'hidden') {
      chosen = true;
      show(stored === 'shown', true);
    } else {
      show(win.matchMedia('(pointer: coarse)').matches, true);
    }
    win.addEventListener(
      'pointerdown',
      (event) => {
        if (event.pointerType === 'touch' && !chosen && !resting) show(true);
      },
      true,
    );
  }

  // Only a pad that shows rests: fit.js then gives its room on a phone to
  // the picture and the bar.
  function rest() {
    if (resting || pad.hidden) return;
    resting = true;
    pad.classList.add('resting');
    show(false);
  }

  return { start, show, rest };
}
