// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
import assert from 'node:assert/strict';
import test from 'node:test';
import { load } from './site.mjs';

const { questionView, kReadableRow } = await load('question.js');

const kCommandMenu = { top: 20, left: 52, bottom: 24, right: 77, caretRow: 0, caretCol: 0 };
const kTitleLine = { top: 24, left: 23, bottom: 24, right: 40, caretRow: 24, caretCol: 40 };
// A line typed on as far as the row goes, the caret at its end.
const kLongLine = { top: 4, left: 1, bottom: 4, right: 80, caretRow: 4, caretCol: 70 };

// (question, room w x h in CSS px, density): scale, first column, columns.
const kCases = [
  { why: 'the command menu on a 390-px phone', q: kCommandMenu, room: [374, 180, 3], want: [5, 52, 26] },
  { why: 'the command menu at density 2', q: kCommandMenu, room: [374, 180, 2], want: [3, 52, 26] },
  { why: 'the command menu on a 360-px phone', q: kCommandMenu, room: [344, 150, 3], want: [4, 52, 26] },
  { why: 'a short line is not blown up past 28 px rows', q: kTitleLine, room: [374, 180, 3], want: [5, 23, 18] },
  { why: 'a long line cut, the caret kept in sight', q: kLongLine, room: [374, 180, 3], want: [3, 25, 46] },
  { why: 'a long line at density 1', q: kLongLine, room: [374, 180, 1], want: [1, 25, 46] },
  { why: 'a density whose whole factors are uneven', q: kCommandMenu, room: [374, 180, 2.625], want: [4, 52, 26] },
  {
    why: 'a long line without a caret keeps its start',
    q: { ...kLongLine, caretRow: 0 },
    room: [374, 180, 3],
    want: [3, 1, 46],
  },
];

test('the rows asked show readable, inside their room, caret in sight', () => {
  for (const { why, q, room, want } of kCases) {
    const [w, h, ratio] = room;
    const view = questionView(q, w, h, ratio);
    assert.deepEqual([view.scale, view.left, view.cols], want, why);
    assert.ok((16 * view.scale) / ratio >= kReadableRow, why + ': rows too small');
    assert.ok(view.w <= w && view.h <= h, why + ': out of its room');
    assert.ok(view.left >= q.left && view.left + view.cols - 1 <= q.right, why + ': columns not the block');
    if (q.caretRow) assert.ok(q.caretCol >= view.left && q.caretCol < view.left + view.cols, why + ': caret out');
  }
});

test('nothing shows where nothing is asked or a readable row has no room', () => {
  const cases = [
    [null, 374, 180, 3],
    [{ top: 0, left: 0, bottom: 0, right: 0 }, 374, 180, 3],
    // Five rows of 14 px need 70.
    [kCommandMenu, 374, 60, 3],
    [kCommandMenu, 5, 180, 3],
  ];
  for (const [q, w, h, ratio] of cases) assert.equal(questionView(q, w, h, ratio), null, JSON.stringify([q, w, h]));
});
