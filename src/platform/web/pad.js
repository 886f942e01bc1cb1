// The pad of keys on the screen, for phones and tablets: each
// <button data-key=…> sends the key whose `key` value it holds into the same
// queue as the keyboard, and repeats while held as a keyboard key does.
var escortPad = (function () {
  'use strict';

  // As a keyboard repeats a held key: a wait, then a steady rate.
  const kRepeatDelayMs = 500;
  const kRepeatEveryMs = 50;
  // The player's choice from the Keys button.
  const kShownKey = 'escort-pad';

  const pad = document.getElementById('pad');
  const toggle = document.getElementById('keys');
  let send = () => {};
  let chosen = false; // the player showed or hid it with the button

  function remembered() {
    try {
      return window.localStorage.getItem(kShownKey);
    } catch (e) {
      return null;
    }
  }

  function show(on, later) {
    if (pad.hidden === !on) return;
    pad.hidden = !on;
    toggle.setAttribute('aria-pressed', on ? 'true' : 'false');
    if (!later) escortFit.layout();
  }

  function choose() {
    chosen = true;
    show(pad.hidden);
    try {
      window.localStorage.setItem(kShownKey, pad.hidden ? 'hidden' : 'shown');
    } catch (e) {
      // Not remembered; this visit still changes.
    }
  }

  // One held key: sent once when pressed, then again while it stays down.
  // As on a keyboard, only the key pressed last repeats.
  let repeating = null; // the timer of the key that repeats
  function hold(button, event) {
    if (button.classList.contains('down')) return; // a second finger on it
    const key = button.dataset.key;
    let timer = null;
    const stop = () => {
      clearTimeout(timer);
      if (repeating === timer) repeating = null;
    };
    const release = () => {
      stop();
      button.classList.remove('down');
      button.removeEventListener('pointerup', release);
      button.removeEventListener('pointercancel', release);
      button.removeEventListener('lostpointercapture', release);
    };
    const again = () => {
      send(key, true, performance.now());
      timer = repeating = setTimeout(again, kRepeatEveryMs);
    };
    clearTimeout(repeating);
    try {
      // Its release comes here wherever the pointer goes meanwhile.
      button.setPointerCapture(event.pointerId);
    } catch (e) {
      // A pointer that is gone already: the release events still come.
    }
    button.classList.add('down');
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('lostpointercapture', release);
    send(key, false, event.timeStamp);
    timer = repeating = setTimeout(again, kRepeatDelayMs);
  }

  function onPointerDown(event) {
    const button = event.target.closest && event.target.closest('button[data-key]');
    if (!button || !pad.contains(button) || event.button > 0) return;
    // No focus, no selection, no compatibility mouse events, no gestures.
    event.preventDefault();
    hold(button, event);
  }

  // A press that comes with no pointer (a screen reader's, or the keyboard
  // on a focused key) sends the key once.
  function onClick(event) {
    const button = event.target.closest && event.target.closest('button[data-key]');
    if (!button || event.detail !== 0) return;
    send(button.dataset.key, false, event.timeStamp);
  }

  // SENDER(key, repeat, time) takes the pad's keys. The page lays itself
  // out after this.
  function start(sender) {
    send = sender;
    pad.addEventListener('pointerdown', onPointerDown);
    pad.addEventListener('click', onClick);
    pad.addEventListener('contextmenu', (event) => event.preventDefault());
    // A page that loses the focus hears no release: nothing repeats on.
    window.addEventListener('blur', () => clearTimeout(repeating));
    toggle.addEventListener('mousedown', (event) => event.preventDefault());
    toggle.addEventListener('click', () => {
      choose();
      toggle.blur();
    });
    // It shows by itself for a finger: a coarse pointer, or the first touch.
    const stored = remembered();
    if (stored === 'shown' || stored === 'hidden') {
      chosen = true;
      show(stored === 'shown', true);
    } else {
      show(window.matchMedia('(pointer: coarse)').matches, true);
    }
    window.addEventListener(
      'pointerdown',
      (event) => {
        if (event.pointerType === 'touch' && !chosen) show(true);
      },
      true,
    );
  }

  return { start: start, show: show };
})();
