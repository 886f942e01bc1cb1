// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The watch link's encoding, under Node: a recording comes back from its
// link byte for byte, a 300-turn battle's link stays short, and a link that
// is damaged, cut, of something else or of no recording is refused.
import assert from 'node:assert/strict';
import test from 'node:test';

import { decodeWatch, encodeWatch, watchAddress, WatchLinkError } from '../../src/platform/web/page/watch_link.js';

const kHeader = '# escort: the keys of a game as it took them (escort --replay, escort-headless --keys)\n';
// A battle as the recording writes it: the briefing, the clock read for
// the seed, then 300 turns of orders, a course change every tenth.
function battle(turns) {
  let text = kHeader + '<RET>\n<RET>\n1<RET>\n<clock:21:07:45><RET>\n';
  for (let i = 0; i < turns; ++i) text += i % 10 === 3 ? '<RIGHT><RIGHT><RET>\n' : '<RET>\n';
  return text + '<DOWN><DOWN><DOWN><DOWN><RET>\nn<RET>\n';
}

test('a recording comes back from its link as it was', async () => {
  for (const text of [battle(3), battle(300), kHeader, '\t#<LT>あ<SP>\n', '']) {
    const fragment = await encodeWatch(text);
    assert.match(fragment, /^#watch=[A-Za-z0-9_-]*$/);
    assert.equal(await decodeWatch(fragment), text);
  }
});

test("a 300-turn battle's link is under 2,000 characters", async () => {
  const link = watchAddress('https://example.org/escort/?lang=en#old', await encodeWatch(battle(300)));
  assert.ok(link.startsWith('https://example.org/escort/?lang=en#watch='), link);
  assert.ok(link.length < 2000, 'the link has ' + link.length + ' characters');
  console.log('figure: a 300-turn battle (%d bytes) in a link of %d characters', battle(300).length, link.length);
});

test('a fragment that is no watch link is left to the page', async () => {
  for (const hash of ['', '#', '#help', '#watched=abc']) assert.equal(await decodeWatch(hash), null);
});

test('a damaged or foreign link is refused', async () => {
  const fragment = await encodeWatch(battle(20));
  const body = fragment.slice('#watch='.length);
  const flip = (i) => body.slice(0, i) + (body[i] === 'A' ? 'B' : 'A') + body.slice(i + 1);
  const cases = {
    'a character changed in the middle': flip(Math.floor(body.length / 2)),
    'a character changed in the CRC': flip(body.length - 8),
    'the end cut off': body.slice(0, -5),
    'only the header': body.slice(0, 14),
    'not base64url': body.slice(0, 10) + '+/' + body.slice(12),
    'a text': 'aGVsbG8gd29ybGQ',
    'empty': '',
  };
  for (const [name, bad] of Object.entries(cases)) {
    await assert.rejects(decodeWatch('#watch=' + bad), WatchLinkError, name);
  }
  // Whole and sound, but no recording: bytes that are not UTF-8 text.
  const binary = await encodeWatch('\0\x01');
  await assert.rejects(decodeWatch(binary), WatchLinkError);
});
