// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The bell, as in the window (page_contract.h): a square wave, a gap so
// that beeps in a row stay apart, and no more than half a second of them
// queued.
import {
  kBellFullScale,
  kBellGapMs,
  kBellHz,
  kBellLevel,
  kBellMostQueuedMs,
  kBellMs,
} from './page_contract.js';

const kBellSeconds = kBellMs / 1000;
const kBellGapSeconds = kBellGapMs / 1000;
const kMaxQueuedSeconds = kBellMostQueuedMs / 1000;
// Beeps asked for while the sound starts (Firefox takes most of a second
// after the first key) sound once it runs, if it runs within this long.
const kStartWaitMs = 1500;
const kMostHeld = Math.floor(kMaxQueuedSeconds / (kBellSeconds + kBellGapSeconds)) + 1;

let audio = null;
let bellFree = 0;
// The beeps asked for while the sound starts: when, and what to tell once
// each sounds.
let held = [];

// Browsers let a page make sound only after the player did something: each
// key and button calls this.
export function startAudio() {
  if (audio) {
    if (audio.state === 'suspended') audio.resume().catch(() => {});
    return;
  }
  const AudioContext = globalThis.AudioContext || globalThis.webkitAudioContext;
  if (!AudioContext) return;
  try {
    audio = new AudioContext();
  } catch (e) {
    audio = null;
    return;
  }
  audio.addEventListener('statechange', ringHeld);
}

function ringHeld() {
  if (audio.state !== 'running') return;
  const now = globalThis.performance.now();
  const due = held.filter((beep) => now - beep.at <= kStartWaitMs);
  held = [];
  for (const beep of due) sound(beep.sounded);
}

export function audioState() {
  return audio ? audio.state : 'none';
}

// One beep; sounded() is called once it sounds (or is queued to). Without a
// key or button pressed yet there is no sound; while the sound starts the
// beep waits for it, as many beeps as the queue would take.
export function ring(sounded) {
  if (!audio || audio.state === 'closed') return;
  if (audio.state === 'running') {
    sound(sounded);
  } else if (held.length < kMostHeld) {
    held.push({ at: globalThis.performance.now(), sounded });
  }
}

function sound(sounded) {
  const now = audio.currentTime;
  const start = Math.max(now, bellFree);
  if (start - now > kMaxQueuedSeconds) return;
  const tone = audio.createOscillator();
  tone.type = 'square';
  tone.frequency.value = kBellHz;
  const level = audio.createGain();
  level.gain.value = kBellLevel / kBellFullScale;
  tone.connect(level).connect(audio.destination);
  tone.start(start);
  tone.stop(start + kBellSeconds);
  bellFree = start + kBellSeconds + kBellGapSeconds;
  sounded();
}
