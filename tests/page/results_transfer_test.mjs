// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The results an import leaves, under Node: added after the page's lines
// (an unfinished last line ended first), or in their place.
import assert from 'node:assert/strict';
import test from 'node:test';

import { load } from './site.mjs';

const { importedResults } = await load('results_transfer.js');

const bytes = (text) => new TextEncoder().encode(text);
const text = (data) => new TextDecoder().decode(data);

test('an import adds to or replaces the page results', () => {
  const cases = [
    // page, imported, choice, result
    ['6,100,10,0,0\r\n', '1,2,3,4,5\r\n', 'add', '6,100,10,0,0\r\n1,2,3,4,5\r\n'],
    ['6,100,10,0,0', '1,2,3,4,5\r\n', 'add', '6,100,10,0,0\r\n1,2,3,4,5\r\n'],
    ['6,100,10,0,0\r', '1,2,3,4,5\r\n', 'add', '6,100,10,0,0\r\r\n1,2,3,4,5\r\n'],
    ['6,100,10,0,0\n', '1,2,3,4,5\r\n', 'add', '6,100,10,0,0\n\r\n1,2,3,4,5\r\n'],
    ['\r\n', '1,2,3,4,5\r\n', 'add', '\r\n1,2,3,4,5\r\n'],
    ['6,100,10,0,0\r0', '1,2,3,4,5\r\n', 'add', '6,100,10,0,0\r0\r\n1,2,3,4,5\r\n'],
    ['\n', '1,2,3,4,5\r\n', 'add', '\n\r\n1,2,3,4,5\r\n'],
    ['', '1,2,3,4,5\r\n', 'add', '1,2,3,4,5\r\n'],
    ['6,100,10,0,0\r\n', '1,2,3,4,5\r\n', 'replace', '1,2,3,4,5\r\n'],
    ['6,100,10,0,0\r\n', '', 'add', '6,100,10,0,0\r\n'],
  ];
  for (const [page, imported, choice, want] of cases) {
    assert.equal(text(importedResults(bytes(page), bytes(imported), choice)), want, JSON.stringify([page, choice]));
  }
});
