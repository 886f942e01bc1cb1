// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Watching a recording, under Node: where the recording comes from, the
// hand-over to the page that watches it, and the controls: pause, one key
// at a time, the speeds, the keyboard, the end.
import assert from 'node:assert/strict';
import test from 'node:test';
import { fakeTimers, load, settle } from './site.mjs';

const { createWatch, fileText, kSpeeds, startWatch, watchSource } = await load('watch.js');
const { encodeWatch, kMaxRecordingBytes } = await load('watch_link.js');

// By name: the site's modules import each other with the build's version
// in the address, so the class here may be another copy of the one thrown.
const refused = (message) => (e) => e.constructor.name === 'WatchLinkError' && (!message || e.message === message);
const { kWords } = await load('words.js');
const words = kWords.en;

// A window: its address and its session storage (or 'refused').
function fakeWindow({ href = 'https://example.org/escort/', handed = null, refuse = false } = {}) {
  const session = new Map(handed === null ? [] : [['escort-watch', handed]]);
  const check = () => {
    if (refuse) throw new DOMException('no', 'SecurityError');
  };
  const url = new URL(href);
  const win = {
    session,
    loads: [],
    location: {
      href,
      hash: url.hash,
      reload: () => win.loads.push('reload'),
      replace: (to) => win.loads.push(to),
    },
    sessionStorage: {
      getItem: (k) => (check(), session.has(k) ? session.get(k) : null),
      setItem: (k, v) => (check(), session.set(k, v)),
      removeItem: (k) => (check(), session.delete(k)),
    },
  };
  return win;
}

test('what a page is to watch: what the last page handed over, else its link', async () => {
  const link = await encodeWatch('<RET>\n');
  const cases = [
    // handed over, address, refused storage, what it watches
    [JSON.stringify({ text: 'a', results: '1,2,3,4,5\r\n' }), '', false, { text: 'a', results: '1,2,3,4,5\r\n' }],
    [JSON.stringify({ text: 'a', results: null }), link, false, { text: 'a', results: null }],
    [JSON.stringify({ text: 'a', results: 7 }), '', false, { text: 'a', results: null }],
    // Another build's hand-over: the page goes by its address.
    [JSON.stringify({ text: 7 }), link, false, { text: '<RET>\n', results: null }],
    ['{', '', false, null],
    [null, link, false, { text: '<RET>\n', results: null }],
    [null, '#help', false, null],
    [null, '', false, null],
    [null, link, true, { text: '<RET>\n', results: null }],
    [null, '#watch=AAAA', false, { error: 'not gzip' }],
  ];
  for (const [handed, hash, refuse, want] of cases) {
    const name = JSON.stringify([handed, hash.slice(0, 12), refuse]);
    const win = fakeWindow({ href: 'https://example.org/escort/' + hash, handed, refuse });
    assert.deepEqual(await watchSource(win), want, name);
    // Taken once: a reload of the watching page plays.
    assert.equal(win.session.size, 0, name);
  }
});

test('a watch starts in a page of its own, the link gone from the address; refused, the page stays', () => {
  const cases = [
    // address, results, the page loaded
    ['https://example.org/escort/?lang=en', '1,2,3,4,5\r\n', 'reload'],
    ['https://example.org/escort/?lang=en#watch=H4sI', undefined, 'https://example.org/escort/?lang=en'],
    ['https://example.org/escort/#', undefined, 'reload'],
  ];
  for (const [href, results, loaded] of cases) {
    const win = fakeWindow({ href });
    assert.equal(startWatch(win, '<RET>\n', results), true, href);
    assert.deepEqual(JSON.parse(win.session.get('escort-watch')), { text: '<RET>\n', results: results || null }, href);
    assert.deepEqual(win.loads, [loaded], href);
  }
  const refused = fakeWindow({ refuse: true });
  assert.equal(startWatch(refused, '<RET>\n'), false);
  assert.deepEqual(refused.loads, []);
});

test('a file opened to watch: its text, or refused when too long or no text', async () => {
  const file = (size, bytes) => ({ size, arrayBuffer: async () => Uint8Array.from(bytes).buffer });
  assert.equal(await fileText(file(kMaxRecordingBytes, [0x3c, 0x52, 0x45, 0x54, 0x3e])), '<RET>');
  await assert.rejects(fileText(file(kMaxRecordingBytes + 1, [])), refused('too long'));
  await assert.rejects(fileText(file(2, [0xff, 0xfe])), refused());
});

// A watch with its buttons and what it says.
function watching() {
  const timers = fakeTimers();
  const said = [];
  const button = () => ({ attributes: {}, setAttribute(name, value) { this.attributes[name] = value; } });
  const buttons = { pause: button(), step: button(), faster: button(), leave: button() };
  let left = 0;
  const state = {};
  const w = createWatch({ state, words, say: (t) => said.push(t), timers, buttons, leave: () => (left += 1) });
  // The buttons and the message as the player sees them.
  const shown = () => [buttons.pause.textContent, buttons.pause.attributes['aria-pressed'], buttons.step.disabled,
    buttons.faster.textContent, said.at(-1)];
  return { w, timers, said, buttons, state, shown, left: () => left };
}

test('the controls: pause and go on, one key only while paused, the speeds in turn', () => {
  const t = watching();
  assert.equal(t.state.watching, true);
  assert.deepEqual(t.state.watch, { keys: 0, held: false, paused: false, speed: 0, ended: false, status: null });
  assert.deepEqual(t.shown(), [words.watchPause, 'false', true, words.watchSpeed(0), words.watching]);
  t.w.controls.pauseOrGoOn();
  assert.deepEqual(t.shown(), [words.watchGoOn, 'true', false, words.watchSpeed(0), words.watchPaused(0)]);
  t.w.controls.pauseOrGoOn();
  assert.deepEqual(t.shown(), [words.watchPause, 'false', true, words.watchSpeed(0), words.watching]);
  // Each press the next speed, back to the first after the last; the button
  // says what the next press does.
  for (const speed of [1, 2, 0, 1]) {
    t.w.controls.faster();
    assert.equal(t.state.watch.speed, speed);
    assert.equal(t.buttons.faster.textContent, words.watchSpeed(speed));
  }
  t.w.controls.leave();
  assert.equal(t.left(), 1);
});

test('the keyboard while watching: its keys for the controls, none with a shortcut, only "one key" held down', () => {
  const cases = [
    // key, more of the event, paused after, speed after, left
    [' ', {}, true, 0, 0],
    ['p', {}, true, 0, 0],
    ['p', { repeat: true }, false, 0, 0],
    ['f', {}, false, 1, 0],
    ['F', {}, false, 1, 0],
    ['+', {}, false, 1, 0],
    ['f', { repeat: true }, false, 0, 0],
    ['Escape', {}, false, 0, 1],
    ['p', { ctrlKey: true }, false, 0, 0],
    ['f', { metaKey: true }, false, 0, 0],
    ['Escape', { altKey: true }, false, 0, 0],
    ['q', {}, false, 0, 0],
  ];
  for (const [key, more, paused, speed, left] of cases) {
    const name = JSON.stringify([key, more]);
    const t = watching();
    const event = { key, ...more, preventDefault: () => (event.prevented = true) };
    t.w.key(event);
    assert.deepEqual([t.state.watch.paused, t.state.watch.speed, t.left()], [paused, speed, left], name);
    const ours = ['q'].indexOf(key) < 0 && !more.ctrlKey && !more.metaKey && !more.altKey;
    assert.equal(event.prevented === true, ours, name + ' kept from the browser');
  }
});

test('keys come at the speed chosen; paused, one at a time, "one key" held down giving one each', async () => {
  const t = watching();
  const calls = t.w.calls;
  let taken = 0;
  const next = () => calls.watchKey(taken).then(() => (taken += 1));
  // At each speed the wait before a key, and never none: the page has its turn.
  for (const speed of [0, 1, 2]) {
    t.state.watch.speed = speed;
    const before = taken;
    const messages = t.said.length;
    next();
    await settle();
    if (kSpeeds[speed].keyMs > 0) t.timers.advance(kSpeeds[speed].keyMs - 1);
    await settle();
    assert.equal(taken, before, 'speed ' + speed + ': too soon');
    t.timers.advance(kSpeeds[speed].keyMs > 0 ? 1 : 0);
    await settle();
    assert.equal(taken, before + 1, 'speed ' + speed);
    assert.equal(t.state.watch.keys, taken);
    // The message is a live region: a key played says nothing.
    assert.equal(t.said.length, messages, 'speed ' + speed);
  }
  t.state.watch.speed = 0;
  // Paused while a key waits: it waits on.
  next();
  t.w.controls.pauseOrGoOn();
  t.timers.advance(1000);
  await settle();
  assert.equal(taken, 3);
  assert.equal(t.state.watch.held, true);
  assert.equal(t.said.at(-1), words.watchPaused(3));
  // One key, then held again at the next.
  t.w.key({ key: '.', preventDefault() {} });
  await settle();
  assert.equal(taken, 4);
  assert.equal(t.state.watch.held, false);
  next();
  await settle();
  assert.equal(taken, 4);
  assert.equal(t.said.at(-1), words.watchPaused(4));
  // Two presses held down, two keys.
  t.w.key({ key: 'ArrowRight', repeat: true, preventDefault() {} });
  t.w.key({ key: 'ArrowRight', repeat: true, preventDefault() {} });
  await settle();
  next();
  await settle();
  next();
  await settle();
  assert.equal(taken, 6);
  // Going on: the key waits its time.
  t.w.controls.pauseOrGoOn();
  await settle();
  assert.equal(taken, 6);
  t.timers.advance(kSpeeds[0].keyMs);
  await settle();
  assert.equal(taken, 7);
  // "One key" while not paused does nothing, nor later.
  t.w.controls.step();
  t.w.controls.pauseOrGoOn();
  next();
  await settle();
  assert.equal(taken, 7);
});

// Time passing in steps of 10 ms, each step's promises let run: a pause
// sleeps in slices, each begun when the last ends.
async function pass(t, ms) {
  await settle();
  for (let left = ms; left > 0; left -= 10) {
    t.timers.advance(Math.min(10, left));
    await settle();
  }
}

test("the game's pauses at each speed; held while paused, but for the key let go on its own", async () => {
  for (const speed of [0, 1, 2]) {
    const t = watching();
    t.state.watch.speed = speed;
    let done = false;
    t.w.calls.watchSleep(1000).then(() => (done = true));
    const wait = 1000 * kSpeeds[speed].pause;
    for (let ms = 0; ms < wait; ms += 100) {
      await settle();
      assert.equal(done, false, 'speed ' + speed + ' at ' + ms);
      t.timers.advance(100);
    }
    await settle();
    assert.equal(done, true, 'speed ' + speed);
  }
  const t = watching();
  const calls = t.w.calls;
  // Paused in the middle of a long pause: held there, not at its end.
  let done = false;
  calls.watchSleep(1000).then(() => (done = true));
  await pass(t, 150);
  t.w.controls.pauseOrGoOn();
  await pass(t, 2000);
  assert.equal(done, false);
  t.w.controls.pauseOrGoOn();
  await pass(t, 800);
  assert.equal(done, true);
  // Paused before it.
  t.w.controls.pauseOrGoOn();
  done = false;
  calls.watchSleep(1000).then(() => (done = true));
  await pass(t, 5000);
  assert.equal(done, false);
  // Faster while paused: what is left is the shorter pause's.
  t.w.controls.faster();
  t.w.controls.pauseOrGoOn();
  await pass(t, 249);
  assert.equal(done, false);
  await pass(t, 1);
  assert.equal(done, true);
  // A key let go while paused plays its pauses; the next key's are held.
  t.w.controls.pauseOrGoOn();
  calls.watchKey(0);
  t.w.controls.step();
  await settle();
  done = false;
  calls.watchSleep(400).then(() => (done = true));
  await pass(t, 90);
  assert.equal(done, false);
  await pass(t, 10);
  assert.equal(done, true);
  calls.watchKey(1);
  await settle();
  done = false;
  calls.watchSleep(400).then(() => (done = true));
  await pass(t, 5000);
  assert.equal(done, false);
});

test('the end of a recording, and of its game, said until the player leaves', async () => {
  for (const [end, said] of [['watchEnded', words.watchEnded(42)], ['watchDone', words.watchDone]]) {
    const t = watching();
    t.w.controls.pauseOrGoOn();
    let returned = false;
    (end === 'watchEnded' ? t.w.calls.watchEnded(42) : t.w.calls.watchDone(0)).then(() => (returned = true));
    await settle();
    assert.equal(returned, false, end);
    assert.equal(t.state.watch.ended, true, end);
    if (end === 'watchEnded') assert.deepEqual([t.state.watch.keys, t.state.watch.held], [42, true]);
    assert.equal(t.said.at(-1), said, end);
    // Nothing left to step through.
    assert.equal(t.buttons.step.disabled, true, end);
    t.w.controls.step();
    t.w.controls.faster();
    assert.equal(t.said.at(-1), said, end);
  }
});
