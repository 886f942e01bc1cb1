// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
import assert from 'node:assert/strict';
import test from 'node:test';
import { fakeTimers, load, settle } from './site.mjs';

const { createResultsLock, kResultsLock, reloadWhenBackFromCache } = await load('results_storage.js');
const { createHostSide } = await load('host_side.js');
const { createKeys } = await load('keys.js');
const { kWords } = await load('words.js');
const words = kWords.en;

// The browser's locks, shared by the tabs of one browser: a lock is held
// until the promise its callback returns settles; with ifAvailable, a
// callback for a lock held elsewhere gets null at once.
function fakeLocks() {
  const held = new Set();
  const queued = [];
  function grant(name, callback, done) {
    held.add(name);
    Promise.resolve(callback({ name })).finally(() => {
      held.delete(name);
      const next = queued.findIndex((q) => q.name === name);
      if (next >= 0) {
        const [q] = queued.splice(next, 1);
        grant(q.name, q.callback, q.done);
      }
    }).then(done, done);
  }
  return {
    held,
    request(name, options, callback) {
      if (!callback) [options, callback] = [{}, options];
      return new Promise((done) => {
        if (!held.has(name)) grant(name, callback, done);
        else if (options.ifAvailable) Promise.resolve(callback(null)).then(done);
        else queued.push({ name, callback, done });
      });
    },
  };
}

// A tab: its messages, its lock and the side the game calls.
function tab(locks) {
  const said = [];
  const say = (text) => said.push(text);
  const lock = createResultsLock(locks, (on) => said.push(on ? '(waits)' : '(waits no more)'));
  const state = { keysTaken: 0, waiting: false, ended: null };
  const side = createHostSide({
    state,
    keys: createKeys(state, fakeTimers()),
    say,
    words,
    lock,
    refused: () => said.push('(refused)'),
    showAgain: () => {},
  });
  let holds = false;
  const hold = () => lock.hold().then(() => (holds = true));
  return { said, lock, side, hold, holds: () => holds };
}

test('a second tab waits for the results, shows it waits, and starts once the first lets go', async () => {
  const locks = fakeLocks();
  const first = tab(locks);
  const second = tab(locks);
  first.hold();
  await settle();
  assert.equal(first.holds(), true);
  assert.deepEqual(first.said, []);
  second.hold();
  await settle();
  assert.equal(second.holds(), false);
  assert.deepEqual(second.said, ['(waits)']);
  first.lock.release();
  await settle();
  assert.equal(second.holds(), true);
  assert.deepEqual(second.said, ['(waits)', '(waits no more)']);
});

test('a tab that cannot start lets go of the results', async () => {
  const locks = fakeLocks();
  const refused = tab(locks);
  const waiting = tab(locks);
  refused.hold();
  await settle();
  waiting.hold();
  await settle();
  assert.equal(waiting.holds(), false);
  refused.side.refuse('lang wants ja or en, not "fr"');
  await settle();
  assert.deepEqual(refused.said, [words.cannotStart('lang wants ja or en, not "fr"'), '(refused)']);
  assert.equal(waiting.holds(), true);
  // By its name, which a page of an older build open beside asks for too.
  assert.equal(locks.held.has('escort-results'), true);
});

test('a lock let go before it came is not kept when it comes', async () => {
  const locks = fakeLocks();
  const first = tab(locks);
  const second = tab(locks);
  first.hold();
  await settle();
  second.hold();
  second.lock.release();
  first.lock.release();
  await settle();
  assert.equal(second.holds(), true);
  assert.equal(locks.held.has(kResultsLock), false);
});

test('without locks, or with locks that fail, the page goes on', async () => {
  const none = tab(undefined);
  none.hold();
  await settle();
  assert.equal(none.holds(), true);
  const failing = tab({ request: () => Promise.reject(new Error('SecurityError')) });
  failing.hold();
  await settle();
  assert.equal(failing.holds(), true);
  // Held elsewhere, and the wait for it fails: the page no longer says it waits.
  const waitFails = tab({
    request: (name, options, callback) =>
      callback ? Promise.resolve(callback(null)) : Promise.reject(new Error('AbortError')),
  });
  waitFails.hold();
  await settle();
  assert.equal(waitFails.holds(), true);
  assert.deepEqual(waitFails.said, ['(waits)', '(waits no more)']);
});

test('a page back from the back-forward cache loads again; one shown anew does not', () => {
  for (const persisted of [true, false]) {
    const heard = {};
    let reloads = 0;
    const win = { addEventListener: (type, f) => (heard[type] = f), location: { reload: () => (reloads += 1) } };
    reloadWhenBackFromCache(win);
    heard.pageshow({ persisted });
    assert.equal(reloads, persisted ? 1 : 0);
  }
});

test('the program\'s end is shown until the player starts it again', async () => {
  const t = tab(fakeLocks());
  const again = [];
  const state = { keysTaken: 0, waiting: false, ended: null };
  const keys = createKeys(state, fakeTimers());
  const side = createHostSide({ state, keys, say: (text) => t.said.push(text), words, showAgain: (shown) => again.push(shown) });
  for (const status of [0, 3]) {
    t.said.length = 0;
    again.length = 0;
    let restarted = false;
    side.waitForRestart(status).then(() => (restarted = true));
    assert.equal(state.ended, status);
    assert.deepEqual(t.said, [status === 0 ? words.ended : words.stopped(status)]);
    keys.restart();
    await settle();
    assert.equal(restarted, true);
    assert.equal(state.ended, null);
    assert.deepEqual(again, [true, false]);
    assert.deepEqual(t.said.at(-1), '');
  }
});

test("the game's key calls reach the queue; the bell counts what was asked and what sounded", async () => {
  const state = { keysTaken: 0, waiting: false, ended: null, beeps: 0, tones: 0 };
  const keys = createKeys(state, fakeTimers());
  const rings = [];
  const side = createHostSide({ state, keys, say: () => {}, words, ring: (sounded) => rings.push(sounded) });
  keys.queue(0x31, false, 0);
  keys.queue(0x32, false, 0);
  let woke = false;
  side.waitForKey(1000).then(() => (woke = true));
  await settle();
  assert.equal(woke, true);
  assert.equal(side.takeKey(), 0x31);
  side.flushKeys();
  assert.equal(side.takeKey(), 0);
  // Asked twice, sounded once (the sound not started yet for the other).
  side.bell();
  side.bell();
  rings[0]();
  assert.deepEqual([state.beeps, state.tones], [2, 1]);
});
