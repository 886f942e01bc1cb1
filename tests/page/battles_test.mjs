// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The list of the player's battles, under Node: what a line says, the
// newest 50 kept, the lines a results file has stored.
import assert from 'node:assert/strict';
import test from 'node:test';

import { kNewest, recordingName, resultLines, summary, withBattle } from '../../src/platform/web/page/battles.js';

test("a line's verdict, turns and charges used", () => {
  const cases = [
    ['6,100,10,0,0', { sunk: 0, turns: 6, chargesUsed: 0 }],
    ['41,82,7,100,60', { sunk: 1, turns: 41, chargesUsed: 18 }],
    ['120,0,0,100,100', { sunk: 2, turns: 120, chargesUsed: 100 }],
    ['7,95,10,40,100', { sunk: 1, turns: 7, chargesUsed: 5 }],
    ['1,2,3', null],
    ['a,b,c,d,e', null],
  ];
  for (const [line, want] of cases) assert.deepEqual(summary(line), want, line);
});

test('the newest battles are kept, first', () => {
  let list = [];
  for (let i = 1; i <= kNewest + 5; ++i) list = withBattle(list, { id: String(i) });
  assert.equal(list.length, kNewest);
  assert.equal(list[0].id, String(kNewest + 5));
  assert.equal(list[kNewest - 1].id, '6');
  // The same battle again is not listed twice.
  assert.equal(withBattle(list, { id: list[3].id }).length, kNewest);
});

test('only lines that are ended count', () => {
  assert.deepEqual(resultLines(''), []);
  assert.deepEqual(resultLines('6,100,10,0,0\r\n'), ['6,100,10,0,0']);
  assert.deepEqual(resultLines('6,100,10,0,0\r\n7,1'), ['6,100,10,0,0']);
  assert.equal(recordingName(new Date(2026, 11, 21, 9, 5, 7)), 'escort-20261221-090507.keys');
});
