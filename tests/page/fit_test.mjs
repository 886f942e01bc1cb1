// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
import assert from 'node:assert/strict';
import test from 'node:test';
import { load } from './site.mjs';

const { pictureSize } = await load('fit.js');

// Rooms in device pixels and the picture each gets.
const kCases = [
  // A 390-px phone at density 2, the picture as wide as the screen: the
  // nearest row count, 487.5 up to 488.
  { room: [780, 1500], want: { w: 780, h: 488, scale: 0 }, why: 'phone at 2x' },
  { room: [1170, 1500], want: { w: 1170, h: 731, scale: 0 }, why: 'phone at 3x' },
  { room: [1100, 700], want: { w: 1100, h: 688, scale: 0 }, why: 'wide enough, 687.5 rounds up' },
  { room: [2000, 600], want: { w: 960, h: 600, scale: 0 }, why: 'held by its height' },
  { room: [1250, 1001], want: { w: 1250, h: 781, scale: 0 }, why: '781.25 rounds down' },
  { room: [640, 400], want: { w: 640, h: 400, scale: 1 }, why: 'exactly one' },
  { room: [1280, 800], want: { w: 1280, h: 800, scale: 2 }, why: 'exactly two' },
  { room: [1400, 860], want: { w: 1280, h: 800, scale: 2 }, why: 'two fills 93 %' },
  { room: [1440, 900], want: { w: 1440, h: 900, scale: 0 }, why: 'two fills under 90 %' },
  { room: [700, 1400], want: { w: 640, h: 400, scale: 1 }, why: 'one fills its width' },
  { room: [600, 1400], want: { w: 600, h: 375, scale: 0 }, why: 'narrower than one' },
  { room: [1, 1], want: { w: 1, h: 1, scale: 0 }, why: 'one pixel' },
  { room: [0, 400], want: { w: 0, h: 0, scale: 0 }, why: 'no room' },
  { room: [640, -1], want: { w: 0, h: 0, scale: 0 }, why: 'less than none' },
];

test('the picture fills its room: a whole multiple within 10 %, else the nearest exact fit', () => {
  for (const { room, want, why } of kCases) {
    assert.deepEqual(pictureSize(...room), want, why + ': ' + room.join(' x '));
  }
});

test('an exact fit keeps 16:10 to within half a pixel and never leaves its room', () => {
  for (let w = 50; w <= 3000; w += 7) {
    for (const h of [w / 4, (w * 5) / 8, w]) {
      const room = [w, Math.floor(h)];
      const got = pictureSize(...room);
      if (got.scale !== 0) continue;
      assert.ok(got.w <= room[0] && got.h <= room[1], room.join(' x '));
      assert.ok(Math.abs(got.w * 400 - got.h * 640) <= 320, room.join(' x ') + ' gives ' + got.w + ' x ' + got.h);
    }
  }
});
