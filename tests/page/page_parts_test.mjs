// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
import assert from 'node:assert/strict';
import test from 'node:test';
import { load } from './site.mjs';

const { gameArguments } = await load('host_side.js');
const { label, parts, update } = await load('mirror.js');
const { createPicture, pictureName } = await load('picture.js');
const { kWords } = await load('words.js');
const { startHelp } = await load('help.js');
const { button, createBar, describe, startBarMenu } = await load('controls.js');

test('the address\'s parameters go to the game\'s main, and the page\'s language without ?lang=', () => {
  const cases = [
    ['', 'ja', ['--lang', 'ja']],
    ['?clock=01:02:03&pauses=0', 'ja', ['--clock', '01:02:03', '--pauses', '0', '--lang', 'ja']],
    ['?lang=en', 'ja', ['--lang', 'en']],
    // main checks the values; what it refuses, it refuses on the page.
    ['?lang=fr&clock=x', 'en', ['--lang', 'fr', '--clock', 'x']],
    ['?watch=1&seed=3', 'en', ['--lang', 'en']],
  ];
  for (const [search, language, want] of cases) assert.deepEqual(gameArguments(search, language), want, search);
});

test('a saved picture is named as the window names its pictures', () => {
  assert.equal(pictureName(new Date(2026, 0, 2, 3, 4, 5)), 'escort-20260102-030405.png');
  assert.equal(pictureName(new Date(1999, 11, 31, 23, 59, 59)), 'escort-19991231-235959.png');
});

test('the text mirror: highlighted parts, and what is said of the rows that changed', () => {
  assert.deepEqual(parts('ab\x01cd\x02ef'), [['ab', false], ['cd', true], ['ef', false]]);
  assert.deepEqual(parts('\x01all\x02'), [['all', true]]);
  assert.deepEqual(parts(''), []);

  const texts = new Array(25).fill('');
  // Rows 1 and 3 change: both said whole, trimmed; a blank row says nothing.
  let got = update(texts, '  Title  \n\n', 0b101);
  assert.deepEqual(got.said, ['Title']);
  assert.deepEqual(got.rows.map((r) => r.row), [0, 2]);
  assert.equal(label(texts), 'Title');
  // Only the highlight moved on row 3: what is highlighted now is said.
  update(texts, ' \x01Fire\x02  Quit \n', 0b100);
  got = update(texts, ' Fire  \x01Quit\x02 \n', 0b100);
  assert.deepEqual(got.said, ['Quit']);
  assert.equal(texts[2], ' Fire  Quit ');
  // Of what is highlighted, the words: not its spaces, nor a blank highlight.
  texts[3] = '  Fire    Quit ';
  got = update(texts, ' \x01 Fire \x02 \x01 \x02 Quit \n', 0b1000);
  assert.deepEqual(got.said, ['Fire']);
  // Two highlights on a row: their words apart.
  got = update(texts, ' \x01 Fire \x02   \x01Quit\x02 \n', 0b1000);
  assert.deepEqual(got.said, ['Fire Quit']);
  assert.equal(label(new Array(25).fill('  ')), 'escort');
});

test('an error in a few words: a DOMException by its name', () => {
  const cases = [
    [null, 'no reason given'],
    [undefined, 'no reason given'],
    ['', 'no reason given'],
    ['IndexedDB did not answer', 'IndexedDB did not answer'],
    [new DOMException('The quota has been exceeded.', 'QuotaExceededError'), 'QuotaExceededError'],
    [new TypeError('x is not a function'), 'x is not a function'],
    [{ name: 'AbortError' }, 'AbortError'],
    [42, '42'],
  ];
  for (const [error, said] of cases) assert.equal(describe(error), said, String(error));
});

// A stand-in element: its listeners, attributes, classes and what it is inside.
function element(parent = null) {
  const listeners = {};
  const classes = new Set();
  const el = {
    parent,
    attributes: {},
    blurred: 0,
    addEventListener: (type, f) => (listeners[type] ||= []).push(f),
    fire(type, event = {}) {
      const e = { target: el, preventDefault: () => (e.prevented = true), ...event };
      for (let at = el; at; at = at.parent) for (const f of at.listeners[type] || []) f(e);
      return e;
    },
    listeners,
    setAttribute: (name, value) => (el.attributes[name] = value),
    blur: () => (el.blurred += 1),
    classList: {
      toggle: (c, on) => (on ? classes.add(c) : classes.delete(c)),
      contains: (c) => classes.has(c),
    },
    closest: (selector) => {
      assert.equal(selector, 'button');
      for (let at = el; at; at = at.parent) if (at.isButton) return at;
      return null;
    },
  };
  return el;
}

test("a button does its work; clicked, it gives the keyboard back, pressed from the keyboard it keeps it", () => {
  const b = element();
  let done = 0;
  button(b, () => (done += 1));
  // No focus taken by the mouse.
  assert.equal(b.fire('mousedown').prevented, true);
  b.fire('click', { detail: 1 });
  b.fire('click', { detail: 0 });
  assert.deepEqual([done, b.blurred], [2, 1]);
});

test("the bar's message and notice; an empty notice is hidden", () => {
  const message = {};
  const notice = {};
  const bar = createBar({ getElementById: (id) => ({ message, notice })[id] });
  bar.say('Loading… 42 %');
  assert.deepEqual(message, { textContent: 'Loading… 42 %', title: 'Loading… 42 %' });
  bar.notice('not stored');
  assert.deepEqual(notice, { textContent: 'not stored', title: 'not stored', hidden: false });
  bar.notice('');
  assert.equal(notice.hidden, true);
});

test("the folded bar's menu: opened by its button, put away by a button in it, a tap beside them or Esc", () => {
  const doc = element();
  const bar = element(doc);
  const more = element(bar);
  more.isButton = true;
  const save = element(bar);
  save.isButton = true;
  const label = element(save);
  const text = element(bar);
  doc.getElementById = (id) => ({ bar, more })[id];
  startBarMenu(doc);
  const isOpen = () => [bar.classList.contains('open'), more.attributes['aria-expanded']];
  more.fire('click', { detail: 1 });
  assert.deepEqual(isOpen(), [true, 'true']);
  // Its own button's click is not a press in the menu.
  more.fire('click', { detail: 1 });
  assert.deepEqual(isOpen(), [false, 'false']);
  const cases = [
    // what is pressed, closes the menu
    [() => label.fire('click'), true],
    [() => bar.fire('click'), true],
    [() => text.fire('click'), false],
    [() => doc.fire('keydown', { key: 'Escape' }), true],
    [() => doc.fire('keydown', { key: 'Enter' }), false],
  ];
  for (const [press, closes] of cases) {
    more.fire('click', { detail: 1 });
    press();
    assert.deepEqual(isOpen(), closes ? [false, 'false'] : [true, 'true'], String(press));
    if (!closes) more.fire('click', { detail: 1 });
  }
  // Shut, a press elsewhere leaves it shut.
  label.fire('click');
  doc.fire('keydown', { key: 'Escape' });
  assert.deepEqual(isOpen(), [false, 'false']);
});

// The picture's canvas on stand-ins: what it was given, the layout told,
// the frames asked for.
function pictureOn({ blob = new Blob(['PNG']) } = {}) {
  const put = [];
  const frames = [];
  const timers = [];
  const clicked = [];
  const canvas = {
    getContext: (kind, options) => {
      assert.deepEqual([kind, options], ['2d', { alpha: false }]);
      return { putImageData: (image, x, y) => put.push([image.width, image.height, x, y, image.data.length]) };
    },
    toBlob: (done, type) => {
      assert.equal(type, 'image/png');
      done(blob);
    },
  };
  let now = 100;
  const win = {
    document: {
      getElementById: (id) => (id === 'screen' ? canvas : null),
      createElement: (tag) => ({ tag, click() { clicked.push(this); } }),
    },
    performance: { now: () => now },
    requestAnimationFrame: (f) => frames.push(f),
    setTimeout: (f, ms) => timers.push([f, ms]),
  };
  const redrawn = [];
  const keyTimes = [];
  const state = { keyToPicture: [], firstPictureMs: null, firstPaintMs: null };
  let shown = 0;
  const said = [];
  const picture = createPicture({
    win,
    fit: { redraw: (y0, y1) => redrawn.push([y0, y1]) },
    keys: { takeKeyTime: () => (keyTimes.length ? keyTimes.shift() : null) },
    state,
    firstShown: () => (shown += 1),
    say: (t) => said.push(t),
    words: kWords.en,
  });
  return { picture, put, frames, timers, clicked, redrawn, keyTimes, state, said, shown: () => shown, tick: (ms) => (now += ms) };
}

test('the picture drawn: its rows put in, the time from a key, the first picture that is not black', () => {
  globalThis.ImageData = class {
    constructor(data, width, height) {
      Object.assign(this, { data, width, height });
    }
  };
  const t = pictureOn();
  const rows = (n, fill = 0) => new Uint8Array(640 * 4 * n).fill(fill);
  // Black (its alpha aside) is no picture yet.
  const black = rows(2);
  for (let i = 3; i < black.length; i += 4) black[i] = 255;
  t.picture.draw(black, 0, 2);
  assert.deepEqual(t.put, [[640, 2, 0, 0, 640 * 8]]);
  assert.deepEqual(t.redrawn, [[0, 2]]);
  assert.equal(t.state.firstPictureMs, null);
  // A key's picture: the time from the key.
  t.keyTimes.push(40);
  const lit = rows(3);
  lit[lit.length - 2] = 1; // one green in the last pixel
  t.picture.draw(lit, 10, 13);
  assert.deepEqual(t.put[1], [640, 3, 0, 10, 640 * 12]);
  assert.deepEqual(t.state.keyToPicture, [60]);
  assert.equal(t.state.firstPictureMs, 100);
  assert.equal(t.shown(), 0);
  t.tick(16);
  t.frames.shift()();
  assert.deepEqual([t.state.firstPaintMs, t.shown()], [116, 1]);
  // Only the first.
  t.picture.draw(lit, 10, 13);
  assert.deepEqual([t.frames.length, t.state.firstPictureMs], [0, 100]);
  // Rows not on a word are looked at byte by byte.
  for (const [offset, length, lit] of [[1, 8, 6], [0, 6, 5], [1, 8, -1]]) {
    const u = pictureOn();
    const bytes = new Uint8Array(offset + length);
    if (lit >= 0) bytes[offset + lit] = 7;
    u.picture.draw(bytes.subarray(offset), 0, 0);
    assert.equal(u.state.firstPictureMs === 100, lit >= 0, JSON.stringify([offset, length, lit]));
  }
  delete globalThis.ImageData;
});

test('the picture saved as the window names it, or said when the browser gives none', () => {
  const t = pictureOn();
  t.picture.save();
  const [link] = t.clicked;
  assert.equal(link.tag, 'a');
  assert.match(link.download, /^escort-\d{8}-\d{6}\.png$/);
  assert.ok(link.href.startsWith('blob:'), link.href);
  assert.equal(t.timers[0][1], 60000);
  const revoked = [];
  const revoke = URL.revokeObjectURL;
  URL.revokeObjectURL = (url) => revoked.push(url);
  t.timers[0][0]();
  URL.revokeObjectURL = revoke;
  assert.deepEqual(revoked, [link.href]);
  const none = pictureOn({ blob: null });
  none.picture.save();
  assert.deepEqual([none.clicked.length, none.said], [0, [kWords.en.pictureNotSaved]]);
});

// The "?" panel on stand-ins: a dialog with its two languages' parts and
// a close button.
function helpOn({ dialog = true, lang = 'ja', opener = true } = {}) {
  const listeners = (el) => {
    el.listeners = {};
    el.addEventListener = (type, f) => (el.listeners[type] ||= []).push(f);
    el.fire = (type, event = {}) => {
      const e = { target: el, preventDefault() {}, stopPropagation: () => (e.stopped = true), ...event };
      for (const f of el.listeners[type] || []) f(e);
      return e;
    };
    el.setAttribute = (name, value) => (el[name] = value);
    return el;
  };
  const doc = listeners({ documentElement: { lang }, activeElement: null });
  const close = listeners({ focus: () => (doc.activeElement = close), blur: () => (doc.activeElement = null) });
  const parts = [{ lang: 'ja' }, { lang: 'en' }];
  const panel = listeners({
    open: false,
    querySelector: (selector) => (selector === '.close' ? close : null),
    querySelectorAll: (selector) => (selector === '[data-help]' ? parts : []),
    contains: (el) => el === close,
    close: () => {
      panel.open = false;
    },
  });
  if (dialog) panel.showModal = () => (panel.open = true);
  const button = listeners({ blur() {} });
  doc.getElementById = (id) => ({ help: opener ? button : null, 'help-panel': panel })[id];
  startHelp(doc);
  return { doc, close, parts, panel, button };
}

test('the "?" panel in the page\'s language: opened with its focus on Close, shut leaving no focus in it', () => {
  for (const [lang, shown, open, close] of [['ja', 'ja', '遊び方', '閉じる'], ['en', 'en', 'How to play', 'Close'], ['fr', 'ja', '遊び方', '閉じる']]) {
    const t = helpOn({ lang });
    assert.deepEqual([t.button.title, t.button['aria-label'], t.close.textContent], [open, open, close], lang);
    t.button.fire('click', { detail: 1 });
    assert.equal(t.panel.open, true, lang);
    assert.deepEqual(t.parts.map((p) => p.hidden), [shown !== 'ja', shown !== 'en'], lang);
    assert.equal(t.panel['aria-labelledby'], 'help-title-' + shown, lang);
    assert.equal(t.doc.activeElement, t.close, lang);
    // Its keys are its own while open, the game's once shut.
    for (const type of ['keydown', 'keyup']) assert.equal(t.panel.fire(type, { key: 'Enter' }).stopped, true, lang);
    t.close.fire('click');
    assert.deepEqual([t.panel.open, t.doc.activeElement], [false, null], lang);
    assert.equal(t.panel.fire('keydown', { key: 'Enter' }).stopped, undefined, lang);
  }
  // The language changed since: the labels follow when it opens.
  const t = helpOn({ lang: 'ja' });
  t.doc.documentElement.lang = 'en';
  t.button.fire('click', { detail: 1 });
  assert.deepEqual([t.button.title, t.close.textContent], ['How to play', 'Close']);
});

test('the "?" panel shut by its backdrop or Esc; without dialogs the "?" button is hidden', () => {
  const t = helpOn();
  t.button.fire('click', { detail: 1 });
  // A click inside is not on the backdrop.
  t.panel.fire('click', { target: t.close });
  assert.equal(t.panel.open, true);
  t.panel.fire('click');
  assert.deepEqual([t.panel.open, t.doc.activeElement], [false, null]);
  // Esc: the browser closes it; the focus goes with it.
  t.button.fire('click', { detail: 1 });
  t.panel.open = false;
  t.panel.fire('cancel');
  assert.equal(t.doc.activeElement, null);
  t.button.fire('click', { detail: 1 });
  t.doc.activeElement = 'the game';
  t.panel.fire('close');
  assert.equal(t.doc.activeElement, 'the game');
  const old = helpOn({ dialog: false });
  assert.equal(old.button.hidden, true);
  // A page without the "?" button: nothing to do.
  helpOn({ dialog: false, opener: false });
  helpOn({ opener: false });
});
