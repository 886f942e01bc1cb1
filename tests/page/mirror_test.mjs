// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The text mirror's glue, under Node, on stand-in elements: the rows and
// their highlights put in after the first picture's frame (or a second at
// most), what the live region says, the canvas's name, and the text view
// laid over the picture.
import assert from 'node:assert/strict';
import test from 'node:test';
import { fakeTimers, load } from './site.mjs';

const { createMirror } = await load('mirror.js');
const contract = await load('page_contract.js');
const B = String.fromCharCode(contract.kReverseBegins);
const E = String.fromCharCode(contract.kReverseEnds);

function element(tag) {
  const classes = new Set();
  const listeners = {};
  const el = {
    tag,
    children: [],
    attributes: {},
    style: { removeProperty: (name) => delete el.style[name], setProperty: (name, value) => (el.style[name] = value) },
    listeners,
    appendChild: (child) => el.children.push(child),
    replaceChildren: (...children) => (el.children = children),
    setAttribute: (name, value) => (el.attributes[name] = value),
    addEventListener: (type, f) => (listeners[type] ||= []).push(f),
    fire: (type, event = {}) => (listeners[type] || []).forEach((f) => f({ preventDefault() {}, ...event })),
    blur() {},
    classList: {
      toggle: (c, on) => (on ? classes.add(c) : classes.delete(c)),
      contains: (c) => classes.has(c),
    },
    // What it shows: its text, a highlight in [brackets].
    shown: () => el.children.map((c) => (c.tag === 'mark' ? '[' + c.textContent + ']' : c.text)).join(''),
  };
  return el;
}

function mirror(box = { left: 10, top: 20, width: 1280, height: 800 }) {
  const timers = fakeTimers();
  const frames = [];
  const ids = { screen: element('canvas'), rows: element('div'), spoken: element('div'), textview: element('button') };
  ids.screen.getBoundingClientRect = () => box;
  const document = {
    ...element('document'),
    getElementById: (id) => ids[id],
    createElement: element,
    createTextNode: (text) => ({ text }),
  };
  // Each look at the clock half a millisecond on: the mirror's own time.
  let clock = 0;
  const win = {
    ...element('window'),
    document,
    performance: { now: () => (clock += 0.5) },
    setTimeout: timers.setTimeout,
    requestAnimationFrame: (f) => frames.push(f),
  };
  const state = {};
  const showRows = createMirror(win, state);
  const frame = () => frames.splice(0).forEach((f) => f());
  const rows = () => ids.rows.children.map((row) => row.shown());
  const spoken = () => ids.spoken.children.map((line) => line.textContent);
  return { showRows, timers, frame, rows, spoken, ids, state, win, document };
}

test('the first rows go in after the frame of the first picture, as they stand then; the rest at once', () => {
  const t = mirror();
  assert.equal(t.rows().length, contract.kTextRows);
  assert.ok(t.ids.rows.children.every((row) => row.tag === 'div'));
  t.showRows('  Title  \n', 0b1, 5);
  t.showRows(' ' + B + 'Fire' + E + '  Quit \nline 3\n', 0b110, 6);
  // A blank row meanwhile says nothing: what was said stays.
  t.showRows('\n', 0b1000, 6.5);
  // Held until the frame has been drawn and the page has had its turn.
  assert.deepEqual(t.rows().slice(0, 3), ['', '', '']);
  t.frame();
  assert.deepEqual(t.rows().slice(0, 3), ['', '', '']);
  t.timers.advance(0);
  assert.deepEqual(t.rows().slice(0, 3), ['  Title  ', ' [Fire]  Quit ', 'line 3']);
  // What was said last is what the region says.
  assert.deepEqual(t.spoken(), ['Fire  Quit', 'line 3']);
  assert.equal(t.ids.screen.attributes['aria-label'], 'Title');
  // Later rows go in at once; only the highlight moved: what it marks is said.
  t.showRows(' Fire  ' + B + 'Quit' + E + ' \n', 0b10, 7);
  assert.equal(t.rows()[1], ' Fire  [Quit] ');
  assert.deepEqual(t.spoken(), ['Quit']);
  // Nothing to say: the region keeps what it said.
  t.showRows('\n', 0b100, 8);
  assert.deepEqual(t.spoken(), ['Quit']);
  assert.equal(t.rows()[2], '');
  assert.deepEqual(t.state.mirrorUs, [[5, 500], [6, 500], [6.5, 500], [7, 500], [8, 500]]);
  assert.ok(t.ids.spoken.children.every((line) => line.tag === 'div'));
});

test('a page that draws no frame (in the background) puts the rows in after a second', () => {
  const t = mirror();
  // Rows with nothing to say, then a third that names the canvas.
  t.showRows('\n', 0b1, 0);
  t.timers.advance(1000);
  assert.deepEqual(t.spoken(), []);
  t.showRows('line 3\n', 0b100, 0);
  assert.equal(t.ids.screen.attributes['aria-label'], 'line 3');
  t.showRows('Title\n', 0b1, 0);
  assert.equal(t.rows()[0], 'Title');
  // The frame's turn, later, puts nothing in again.
  t.showRows('Next\n', 0b1, 0);
  t.frame();
  t.timers.advance(0);
  assert.equal(t.rows()[0], 'Next');
});

test('the text view lies over the picture, rows of 12 px at least, and goes as it came', () => {
  const cases = [
    // the picture's box, row height, font size
    [{ left: 10, top: 20, width: 1280, height: 800 }, 32, 26.666666666666668],
    [{ left: 0, top: 0, width: 390, height: 244 }, 12, 12],
    [{ left: 0, top: 0, width: 2000, height: 500 }, 20, 20],
  ];
  for (const [box, row, font] of cases) {
    const t = mirror(box);
    const style = t.ids.rows.style;
    t.ids.textview.fire('click', { detail: 1 });
    assert.equal(t.ids.rows.classList.contains('view'), true);
    assert.equal(t.ids.textview.attributes['aria-pressed'], 'true');
    assert.deepEqual([style.left, style.top, style.width, style.height], [box.left + 'px', box.top + 'px', box.width + 'px', box.height + 'px']);
    assert.deepEqual([style.lineHeight, style['--row'], style.fontSize], [row + 'px', row + 'px', font + 'px'], JSON.stringify(box));
    // Laid out again when the window changes, only while shown.
    box.left += 5;
    t.win.fire('resize');
    assert.equal(style.left, box.left + 'px');
    box.left += 5;
    t.document.fire('fullscreenchange');
    assert.equal(style.left, box.left + 'px');
    t.ids.textview.fire('click', { detail: 1 });
    assert.equal(t.ids.textview.attributes['aria-pressed'], 'false');
    for (const name of ['left', 'top', 'width', 'height', 'lineHeight', 'fontSize']) assert.equal(style[name], '', name);
    assert.equal('--row' in style, false);
    box.left += 5;
    t.win.fire('resize');
    t.document.fire('fullscreenchange');
    assert.equal(style.left, '');
  }
});
