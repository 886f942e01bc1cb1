// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
import assert from 'node:assert/strict';
import test from 'node:test';
import { fakeTimers, load, settle } from './site.mjs';

const { codeOfKey, createKeys, gameKey, pressesControl } = await load('keys.js');
const { createRepeater, kRepeatDelayMs, kRepeatEveryMs } = await load('pad.js');
const contract = await load('page_contract.js');

test('a key value gives the code the game takes, or 0', () => {
  const cases = [
    ['Enter', contract.kKeyReturn],
    ['Backspace', contract.kKeyBackspace],
    ['ArrowUp', contract.kKeyUp],
    ['ArrowDown', contract.kKeyDown],
    ['ArrowLeft', contract.kKeyLeft],
    ['ArrowRight', contract.kKeyRight],
    [' ', 0x20],
    ['a', 0x61],
    ['~', 0x7e],
    ['\x7f', 0],
    ['\x1f', 0],
    ['é', 0],
    ['あ', 0],
    ['F1', 0],
    ['Tab', 0],
    ['Escape', 0],
    ['toString', 0],
    ['', 0],
  ];
  for (const [key, code] of cases) assert.equal(codeOfKey(key), code, JSON.stringify(key));
});

test('a keydown with a shortcut is the browser\'s; the keypad gives digits by position', () => {
  const press = (key, more = {}) => ({ key, code: '', getModifierState: () => false, ...more });
  const altGraph = { getModifierState: (name) => name === 'AltGraph' };
  const cases = [
    [press('a'), 0x61],
    [press('a', { ctrlKey: true }), 0],
    [press('a', { metaKey: true }), 0],
    [press('Enter', { altKey: true }), 0],
    // AltGr arrives as Ctrl and Alt on some systems: its character counts.
    [press('@', { ctrlKey: true, altKey: true, ...altGraph }), 0x40],
    [press('Clear', { code: 'Numpad5' }), 0x35],
    [press('End', { code: 'Numpad1' }), 0x31],
    [press('Enter', { code: 'NumpadEnter' }), contract.kKeyReturn],
    [press('F11'), 0],
  ];
  for (const [event, code] of cases) assert.equal(gameKey(event), code, JSON.stringify(event));
});

test('Return and Space on a focused control press it; the game sees them elsewhere', () => {
  const control = { closest: (selector) => (selector === 'button, a[href], input, select, textarea' ? control : null) };
  const canvas = { closest: () => null };
  const cases = [
    // key, target, pressed the control
    ['Enter', control, true],
    [' ', control, true],
    ['a', control, false],
    ['ArrowDown', control, false],
    ['Enter', canvas, false],
    [' ', canvas, false],
    // The window or the document: no element to press.
    ['Enter', {}, false],
    ['Enter', null, false],
  ];
  for (const [key, target, pressed] of cases) {
    assert.equal(pressesControl({ key, target }), pressed, JSON.stringify([key, target === control]));
  }
});

test('keys wait in order; a wait ends at a key or at its time', async () => {
  const timers = fakeTimers();
  const state = { keysTaken: 0, waiting: false };
  const keys = createKeys(state, timers);
  let woke = false;
  keys.wait(1000).then(() => (woke = true));
  assert.equal(state.waiting, true);
  keys.queue(0x31, false, 5);
  keys.queue(0x32, false, 6);
  await settle();
  assert.equal(woke, true);
  assert.equal(state.waiting, false);
  assert.deepEqual([keys.take(), keys.takeKeyTime(), keys.take(), keys.take()], [0x31, 5, 0x32, 0]);
  assert.equal(state.keysTaken, 2);

  // A key already there: no wait at all.
  keys.queue(0x33, false, 7);
  woke = false;
  keys.wait(1000).then(() => (woke = true));
  await settle();
  assert.equal(woke, true);
  assert.equal(state.waiting, false);
  keys.flush();
  assert.equal(keys.take(), 0);

  woke = false;
  keys.wait(1000).then(() => (woke = true));
  timers.advance(999);
  await settle();
  assert.equal(woke, false);
  timers.advance(1);
  await settle();
  assert.equal(woke, true);
});

test('after the program ends only a Return that is pressed, not held, starts it again', async () => {
  const keys = createKeys({ keysTaken: 0, waiting: false }, fakeTimers());
  keys.queue(0x61, false, 0);
  let restarted = false;
  keys.waitForReturn().then(() => (restarted = true));
  keys.queue(0x79, false, 1);
  keys.queue(contract.kKeyReturn, true, 2);
  await settle();
  assert.equal(restarted, false);
  keys.queue(contract.kKeyReturn, false, 3);
  await settle();
  assert.equal(restarted, true);
  // Neither the keys before nor the Return go to the next game.
  assert.equal(keys.take(), 0);
  keys.queue(contract.kKeyReturn, false, 4);
  assert.equal(keys.take(), contract.kKeyReturn);
});

test('a repeat waits for no unread key, answers and turns do not repeat, and a release drops its repeats', () => {
  const keys = createKeys({ keysTaken: 0, waiting: false }, fakeTimers());
  const down = contract.kKeyDown;
  for (const code of [contract.kKeyReturn, 0x20, 0x59, 0x79, 0x4e, 0x6e]) {
    keys.queue(code, true, 0);
    assert.equal(keys.take(), 0, 'a held ' + code);
  }
  keys.queue(down, false, 0);
  keys.queue(down, true, 1);
  assert.deepEqual([keys.take(), keys.take()], [down, 0]);
  // With every key read, a repeat comes in.
  keys.queue(down, true, 1);
  assert.deepEqual([keys.take(), keys.take()], [down, 0]);
  keys.queue(down, true, 2);
  keys.release(down);
  keys.queue(0x31, false, 3);
  assert.deepEqual([keys.take(), keys.take()], [0x31, 0]);
  // A release drops the repeats of its key only, never a press.
  const up = contract.kKeyUp;
  keys.queue(up, true, 4);
  keys.release(down);
  keys.queue(down, false, 5);
  keys.release(down);
  assert.deepEqual([keys.take(), keys.take(), keys.take()], [up, down, 0]);
  // While another tab has the game no key is kept, nor one from before.
  keys.queue(0x31, false, 4);
  keys.shut(true);
  keys.queue(0x32, false, 4);
  keys.shut(false);
  assert.equal(keys.take(), 0);
  keys.queue(0x33, false, 5);
  keys.shut(false);
  assert.equal(keys.take(), 0x33);
  // "Play again" with the program running does nothing.
  keys.restart();
});

test('a held pad key repeats as a keyboard\'s does, and only the last one pressed', () => {
  const timers = fakeTimers();
  const sent = [];
  const lifted = [];
  const repeater = createRepeater(
    (key, repeat) => sent.push(repeat ? key + '+' : key),
    (key) => lifted.push(key),
    timers,
  );
  const releaseUp = repeater.press('up', 'ArrowUp', 0);
  assert.deepEqual(sent, ['ArrowUp']);
  timers.advance(kRepeatDelayMs - 1);
  assert.deepEqual(sent, ['ArrowUp']);
  timers.advance(1 + 2 * kRepeatEveryMs);
  assert.deepEqual(sent, ['ArrowUp', 'ArrowUp+', 'ArrowUp+', 'ArrowUp+']);
  // A second finger on the same key sends nothing more.
  assert.equal(repeater.press('up', 'ArrowUp', timers.now()), null);

  // Another key pressed: the first stops repeating, though still held.
  sent.length = 0;
  const releaseFive = repeater.press('5', '5', timers.now());
  timers.advance(kRepeatDelayMs + kRepeatEveryMs);
  assert.deepEqual(sent, ['5', '5+', '5+']);
  releaseUp();
  sent.length = 0;
  timers.advance(kRepeatEveryMs);
  assert.deepEqual(sent, ['5+']);
  releaseFive();
  releaseFive();
  timers.advance(10 * kRepeatEveryMs);
  assert.deepEqual(sent, ['5+']);
  assert.deepEqual(lifted, ['ArrowUp', '5']);

  // Let go before the repeat: once; the page losing the focus ends a repeat.
  sent.length = 0;
  repeater.press('n', 'n', timers.now())();
  timers.advance(kRepeatDelayMs * 2);
  repeater.press('y', 'y', timers.now());
  repeater.stop();
  timers.advance(kRepeatDelayMs * 2);
  assert.deepEqual(sent, ['n', 'y']);
  // Once released, the key can be pressed again.
  assert.notEqual(repeater.press('n', 'n', timers.now()), null);
});
