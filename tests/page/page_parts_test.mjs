// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
import assert from 'node:assert/strict';
import test from 'node:test';
import { load } from './site.mjs';

const { gameArguments } = await load('host_side.js');
const { label, parts, update } = await load('mirror.js');
const { pictureName } = await load('picture.js');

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
