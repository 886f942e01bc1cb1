// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The bell, under Node, on a stand-in for the browser's sound: its tone,
// beeps in a row kept apart, no more than half a second of them queued,
// and the beeps asked for while the sound starts.
import assert from 'node:assert/strict';
import test from 'node:test';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { load } from './site.mjs';

const contract = await load('page_contract.js');

// The page's clock, which the bell reads for the beeps it holds.
let clock = 0;
Object.defineProperty(globalThis, 'performance', { value: { now: () => clock }, configurable: true });

class FakeAudio {
  static made = [];
  static refuse = false;
  constructor() {
    if (FakeAudio.refuse) throw new DOMException('no', 'NotAllowedError');
    this.state = 'suspended';
    this.currentTime = 0;
    this.tones = [];
    this.resumes = 0;
    this.listeners = [];
    this.destination = 'speakers';
    FakeAudio.made.push(this);
  }
  addEventListener(type, f) {
    assert.equal(type, 'statechange');
    this.listeners.push(f);
  }
  resume() {
    this.resumes += 1;
    return Promise.reject(new DOMException('not yet', 'NotAllowedError'));
  }
  become(state) {
    this.state = state;
    for (const f of this.listeners) f();
  }
  createOscillator() {
    const tone = {
      frequency: {},
      connect: (level) => {
        tone.level = level.gain.value;
        return { connect: (to) => (tone.to = to) };
      },
      start: (at) => (tone.at = at),
      stop: (end) => (tone.end = end),
    };
    this.tones.push(tone);
    return tone;
  }
  createGain() {
    return { gain: {} };
  }
}

// A page's bell of its own (the module keeps the page's one sound).
let pages = 0;
async function bell() {
  FakeAudio.made = [];
  FakeAudio.refuse = false;
  clock = 0;
  return import(pathToFileURL(path.join(process.env.ESCORT_SITE, 'bell.js')).href + '?page=' + ++pages);
}

const seconds = (ms) => ms / 1000;
const kEvery = seconds(contract.kBellMs + contract.kBellGapMs);

test('no sound before the player does something, nor in a browser without it', async () => {
  const b = await bell();
  globalThis.AudioContext = FakeAudio;
  let sounded = 0;
  b.ring(() => (sounded += 1));
  assert.equal(b.audioState(), 'none');
  delete globalThis.AudioContext;
  b.startAudio();
  b.ring(() => (sounded += 1));
  assert.equal(b.audioState(), 'none');
  // Refused by the browser: tried again at the next key.
  globalThis.AudioContext = FakeAudio;
  FakeAudio.refuse = true;
  b.startAudio();
  assert.equal(b.audioState(), 'none');
  FakeAudio.refuse = false;
  b.startAudio();
  assert.equal(b.audioState(), 'suspended');
  assert.equal(sounded, 0);
  // Only one sound for the page; a suspended one is asked to go on.
  b.startAudio();
  assert.equal(FakeAudio.made.length, 1);
  assert.equal(FakeAudio.made[0].resumes, 1);
  FakeAudio.made[0].become('running');
  b.startAudio();
  assert.equal(FakeAudio.made[0].resumes, 1);
  // Closed, it rings no more.
  FakeAudio.made[0].become('closed');
  b.ring(() => (sounded += 1));
  assert.equal(sounded, 0);
  assert.equal(FakeAudio.made[0].tones.length, 0);
  delete globalThis.AudioContext;
});

test('each beep its square tone at its level; beeps in a row apart, no more than half a second queued', async () => {
  const b = await bell();
  globalThis.webkitAudioContext = FakeAudio;
  b.startAudio();
  const audio = FakeAudio.made[0];
  audio.become('running');
  audio.currentTime = 3;
  let sounded = 0;
  for (let i = 0; i < 8; ++i) b.ring(() => (sounded += 1));
  const queued = Math.floor(seconds(contract.kBellMostQueuedMs) / kEvery) + 1;
  assert.equal(sounded, queued);
  assert.equal(audio.tones.length, queued);
  audio.tones.forEach((tone, i) => {
    assert.equal(tone.type, 'square');
    assert.equal(tone.frequency.value, contract.kBellHz);
    assert.equal(tone.level, contract.kBellLevel / contract.kBellFullScale);
    assert.equal(tone.to, 'speakers');
    assert.ok(Math.abs(tone.at - (3 + i * kEvery)) < 1e-9, 'beep ' + i + ' at ' + tone.at);
    assert.ok(Math.abs(tone.end - tone.at - seconds(contract.kBellMs)) < 1e-9, 'beep ' + i);
  });
  // Once the queue has played, a beep sounds at once.
  audio.currentTime = 10;
  b.ring(() => (sounded += 1));
  assert.equal(audio.tones.at(-1).at, 10);
  delete globalThis.webkitAudioContext;
});

test('a beep that would start half a second ahead still sounds; one later does not', async () => {
  const b = await bell();
  globalThis.AudioContext = FakeAudio;
  b.startAudio();
  const audio = FakeAudio.made[0];
  audio.become('running');
  let sounded = 0;
  for (let i = 0; i < 5; ++i) b.ring(() => (sounded += 1));
  // The queue is free at 5 beeps' time; 0.1 s on, that is half a second ahead.
  audio.currentTime = 5 * kEvery - seconds(contract.kBellMostQueuedMs);
  b.ring(() => (sounded += 1));
  assert.equal(sounded, 6);
  b.ring(() => (sounded += 1));
  assert.equal(sounded, 6);
  delete globalThis.AudioContext;
});

test('beeps asked for while the sound starts ring once it runs, if it runs soon', async () => {
  for (const [startsAfterMs, rung] of [[1000, 5], [1500, 5], [1501, 0]]) {
    const b = await bell();
    globalThis.AudioContext = FakeAudio;
    b.startAudio();
    const audio = FakeAudio.made[0];
    let sounded = 0;
    // As many as the queue takes, no more.
    clock = 500;
    for (let i = 0; i < 7; ++i) b.ring(() => (sounded += 1));
    assert.equal(sounded, 0);
    clock = 500 + startsAfterMs;
    // Still starting: nothing yet.
    audio.become('suspended');
    assert.equal(sounded, 0);
    audio.become('running');
    assert.equal(sounded, rung, 'running after ' + startsAfterMs + ' ms');
    // Each held beep once.
    audio.become('running');
    assert.equal(sounded, rung);
    // Suspended again (the page hidden) and back: as many held again.
    audio.become('suspended');
    audio.currentTime = 60;
    for (let i = 0; i < 7; ++i) b.ring(() => (sounded += 1));
    audio.become('running');
    assert.equal(sounded, rung + 5);
    delete globalThis.AudioContext;
  }
});
