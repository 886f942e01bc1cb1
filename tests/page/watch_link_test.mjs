// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The watch link's encoding, under Node: a recording comes back from its
// link byte for byte, a 300-turn battle's link stays short, and a link that
// is damaged, cut, of something else or of no recording is refused.
import assert from 'node:assert/strict';
import test from 'node:test';

import { decodeWatch, encodeWatch, kMaxRecordingBytes, watchAddress, WatchLinkError } from '../../src/platform/web/page/watch_link.js';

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

// A link of these bytes gzip-compressed, whatever they are.
async function linkOf(bytes) {
  const out = new Blob([bytes]).stream().pipeThrough(new CompressionStream('gzip'));
  return '#watch=' + Buffer.from(await new Response(out).arrayBuffer()).toString('base64url');
}

test('a damaged or foreign link is refused, saying why', async () => {
  const fragment = await encodeWatch(battle(20));
  const body = fragment.slice('#watch='.length);
  const flip = (i) => body.slice(0, i) + (body[i] === 'A' ? 'B' : 'A') + body.slice(i + 1);
  const b64 = (bytes) => Buffer.from(bytes).toString('base64url');
  const cases = [
    ['a character changed in the middle', flip(Math.floor(body.length / 2)), 'damaged'],
    ['a character changed in the CRC', flip(body.length - 8), 'damaged'],
    ['the end cut off', body.slice(0, -5), 'damaged'],
    ['only the header', body.slice(0, 14), 'not gzip'],
    ['not base64url', body.slice(0, 10) + '+/' + body.slice(12), 'not base64url'],
    // No base64 has a length of 4n + 1.
    ['a character too many', body + 'A'.repeat((5 - (body.length % 4)) % 4 || 4), 'not base64url'],
    ['a text', 'aGVsbG8gd29ybGQ', 'not gzip'],
    ['a longer text', b64(new TextEncoder().encode('hello world, and more of it')), 'not gzip'],
    ['gzip\'s first byte only', b64([0x1f, 0, ...new Array(20).fill(0)]), 'not gzip'],
    ['gzip\'s second byte only', b64([0, 0x8b, ...new Array(20).fill(0)]), 'not gzip'],
    ['empty', '', 'not gzip'],
  ];
  for (const [name, bad, why] of cases) {
    await assert.rejects(decodeWatch('#watch=' + bad), (e) => e instanceof WatchLinkError && e.message === why, name);
  }
  // Whole and sound, but no recording: bytes that are not UTF-8, or not text.
  await assert.rejects(decodeWatch(await linkOf(Uint8Array.from([0x3c, 0xff, 0x3e]))), { message: 'not UTF-8' });
  await assert.rejects(decodeWatch(await encodeWatch('\0\x01')), { message: 'not text' });
  // As long as a recording may be, and a byte longer.
  const long = new Uint8Array(kMaxRecordingBytes).fill(0x20);
  assert.equal((await decodeWatch(await linkOf(long))).length, kMaxRecordingBytes);
  const longer = new Uint8Array(kMaxRecordingBytes + 1).fill(0x20);
  await assert.rejects(decodeWatch(await linkOf(longer)), { message: 'too long' });
});
