// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The pad on the screen, under Node, on a few stand-in elements: when it
// shows, the Keys button and what it remembers, a held key sent, repeated
// and let go however the pointer leaves.
import assert from 'node:assert/strict';
import test from 'node:test';
import { fakeTimers, load } from './site.mjs';

const { createPad, kRepeatDelayMs, kRepeatEveryMs } = await load('pad.js');

function element(parent = null, dataset = {}) {
  const listeners = {};
  const el = {
    parent,
    dataset,
    hidden: true,
    attributes: {},
    classes: new Set(),
    captured: null,
    blurred: 0,
    listeners,
    classList: { add: (c) => el.classes.add(c), remove: (c) => el.classes.delete(c) },
    setAttribute: (name, value) => (el.attributes[name] = value),
    addEventListener: (type, f) => (listeners[type] ||= new Set()).add(f),
    removeEventListener: (type, f) => listeners[type] && listeners[type].delete(f),
    fire(type, event = {}) {
      const e = { target: el, preventDefault: () => (e.prevented = true), ...event };
      for (let at = el; at; at = at.parent) for (const f of at.listeners[type] || []) f(e);
      return e;
    },
    listening: (type) => (listeners[type] ? listeners[type].size : 0),
    // Only a pad key (or what is inside one) is a button[data-key].
    closest: (selector) => {
      assert.equal(selector, 'button[data-key]');
      for (let at = el; at; at = at.parent) if (at.dataset.key) return at;
      return null;
    },
    contains: (other) => {
      for (let at = other; at; at = at.parent) if (at === el) return true;
      return false;
    },
    setPointerCapture(id) {
      if (id === 'gone') throw new DOMException('gone', 'NotFoundError');
      el.captured = id;
    },
    blur: () => (el.blurred += 1),
  };
  return el;
}

// A page with the pad; stored: the Keys button's remembered choice (or
// 'refused': storage a page may not use), coarse: a finger is the pointer.
function page({ stored = null, coarse = false } = {}) {
  const timers = fakeTimers();
  const win = element();
  const pad = element(win);
  const toggle = element(win);
  const up = element(pad, { key: 'ArrowUp' });
  const label = element(up); // the arrow drawn inside the key
  const five = element(pad, { key: '5' });
  const outside = element(win, { key: 'Enter' });
  const store = new Map(stored && stored !== 'refused' ? [['escort-pad', stored]] : []);
  const storage = {
    getItem: (k) => {
      if (stored === 'refused') throw new DOMException('no', 'SecurityError');
      return store.has(k) ? store.get(k) : null;
    },
    setItem: (k, v) => {
      if (stored === 'refused') throw new DOMException('no', 'SecurityError');
      store.set(k, v);
    },
  };
  Object.assign(win, {
    document: { getElementById: (id) => ({ pad, keys: toggle })[id] },
    setTimeout: timers.setTimeout,
    clearTimeout: timers.clearTimeout,
    performance: { now: timers.now },
    localStorage: storage,
    matchMedia: (query) => ({ matches: query === '(pointer: coarse)' && coarse }),
  });
  let relayouts = 0;
  const p = createPad(win, () => (relayouts += 1));
  const sent = [];
  const lifted = [];
  p.start(
    (key, repeat, time) => sent.push([key, repeat, time]),
    (key) => lifted.push(key),
  );
  return { win, pad, toggle, up, label, five, outside, store, timers, sent, lifted, relayouts: () => relayouts };
}

test('the pad shows at the start as chosen, else for a finger; the Keys button shows or hides it and remembers', () => {
  const cases = [
    // remembered, coarse pointer, shown at start
    [null, false, false],
    [null, true, true],
    ['shown', false, true],
    ['hidden', true, false],
    ['sideways', true, true],
    ['refused', true, true],
  ];
  for (const [stored, coarse, shown] of cases) {
    const name = JSON.stringify([stored, coarse]);
    const t = page({ stored, coarse });
    assert.equal(t.pad.hidden, !shown, name);
    assert.equal(t.relayouts(), 0, name);
    t.toggle.fire('click', { detail: 1 });
    assert.equal(t.pad.hidden, shown, name);
    assert.equal(t.toggle.attributes['aria-pressed'], shown ? 'false' : 'true', name);
    assert.equal(t.relayouts(), 1, name);
    assert.equal(t.toggle.blurred, 1, name);
    if (stored !== 'refused') assert.equal(t.store.get('escort-pad'), shown ? 'hidden' : 'shown', name);
    t.toggle.fire('click', { detail: 0 });
    assert.equal(t.pad.hidden, !shown, name);
    assert.equal(t.relayouts(), 2, name);
    // Pressed from the keyboard, the button keeps the focus.
    assert.equal(t.toggle.blurred, 1, name);
  }
});

test('the first touch shows the pad unless the player chose; a mouse does not', () => {
  const cases = [
    // remembered, coarse pointer, pointer, shown after it, laid out again
    [null, false, 'mouse', false, 0],
    [null, false, 'pen', false, 0],
    [null, false, 'touch', true, 1],
    [null, true, 'touch', true, 0],
    ['hidden', false, 'touch', false, 0],
  ];
  for (const [stored, coarse, pointerType, shown, relayouts] of cases) {
    const name = JSON.stringify([stored, coarse, pointerType]);
    const t = page({ stored, coarse });
    t.win.fire('pointerdown', { pointerType, target: t.win });
    assert.equal(t.pad.hidden, !shown, name);
    assert.equal(t.relayouts(), relayouts, name);
  }
  // Hidden with the button, a touch leaves it hidden.
  const t = page({ coarse: true });
  t.toggle.fire('click', { detail: 1 });
  t.win.fire('pointerdown', { pointerType: 'touch', target: t.win });
  assert.equal(t.pad.hidden, true);
});

test('a held pad key is sent, repeats and stops however the pointer lets go of it', () => {
  for (const end of ['pointerup', 'pointercancel', 'lostpointercapture']) {
    const t = page({ stored: 'shown' });
    // Pressed on the arrow drawn inside it.
    const down = t.label.fire('pointerdown', { button: 0, pointerId: 7, timeStamp: 12 });
    assert.equal(down.prevented, true, end);
    assert.deepEqual(t.sent, [['ArrowUp', false, 12]], end);
    assert.equal(t.up.captured, 7, end);
    assert.deepEqual([...t.up.classes], ['down'], end);
    t.timers.advance(kRepeatDelayMs + kRepeatEveryMs);
    assert.deepEqual(t.sent.slice(1), [['ArrowUp', true, kRepeatDelayMs], ['ArrowUp', true, kRepeatDelayMs + kRepeatEveryMs]], end);
    t.up.fire(end);
    assert.deepEqual(t.lifted, ['ArrowUp'], end);
    assert.deepEqual([...t.up.classes], [], end);
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) assert.equal(t.up.listening(type), 0, end);
    t.timers.advance(10 * kRepeatEveryMs);
    assert.equal(t.sent.length, 3, end);
  }
});

test('what the pad does not hold: other buttons, keys outside it, a second button, a pointer gone', () => {
  const t = page({ stored: 'shown' });
  // The right button, a key outside the pad, the pad between its keys.
  t.up.fire('pointerdown', { button: 2, pointerId: 1, timeStamp: 1 });
  t.outside.fire('pointerdown', { button: 0, pointerId: 1, timeStamp: 2 });
  t.pad.fire('pointerdown', { button: 0, pointerId: 1, timeStamp: 3 });
  assert.deepEqual(t.sent, []);
  // A pointer already gone is still a press.
  t.five.fire('pointerdown', { button: 0, pointerId: 'gone', timeStamp: 4 });
  assert.deepEqual(t.sent, [['5', false, 4]]);
  // A second finger on a held key sends nothing and takes nothing.
  t.five.fire('pointerdown', { button: 0, pointerId: 2, timeStamp: 5 });
  assert.deepEqual(t.sent, [['5', false, 4]]);
  assert.equal(t.five.listening('pointerup'), 1);
  // The page losing the focus hears no release: the repeat stops, that of
  // the key pressed last though one held before it was let go.
  t.up.fire('pointerdown', { button: 0, pointerId: 3, timeStamp: 6 });
  t.five.fire('pointerup');
  t.win.fire('blur');
  t.timers.advance(10 * kRepeatDelayMs);
  assert.deepEqual(t.sent, [['5', false, 4], ['ArrowUp', false, 6]]);
  // No long-press menu on the pad.
  assert.equal(t.pad.fire('contextmenu').prevented, true);
});

test('a pad key pressed without a pointer (a screen reader, the keyboard) is sent once', () => {
  const t = page({ stored: 'shown' });
  t.label.fire('click', { detail: 0, timeStamp: 9 });
  // A click after a pointer's press: sent already.
  t.five.fire('click', { detail: 1, timeStamp: 10 });
  t.pad.fire('click', { detail: 0, timeStamp: 11 });
  assert.deepEqual(t.sent, [['ArrowUp', false, 9]]);
  t.timers.advance(10 * kRepeatDelayMs);
  assert.equal(t.sent.length, 1);
});
