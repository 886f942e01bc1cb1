// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
import assert from 'node:assert/strict';
import test from 'node:test';
import { load } from './site.mjs';

const { gameArguments } = await load('host_side.js');
const { label, parts, update } = await load('mirror.js');
const { pictureName } = await load('picture.js');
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
