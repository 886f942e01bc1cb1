// The bell, as in the window: a square wave, a gap so that beeps in a row
// stay apart, and no more than half a second of them queued.
const kBellHz = 2000;
const kBellSeconds = 0.08;
const kBellGapSeconds = 0.04;
const kBellLevel = 0.18;
const kMaxQueuedSeconds = 0.5;

let audio = null;
let bellFree = 0;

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
  }
}

export function audioState() {
  return audio ? audio.state : 'none';
}

// One beep; true when it sounds (or is queued to).
export function ring() {
  if (!audio || audio.state !== 'running') return false;
  const now = audio.currentTime;
  const start = Math.max(now, bellFree);
  if (start - now > kMaxQueuedSeconds) return false;
  const tone = audio.createOscillator();
  tone.type = 'square';
  tone.frequency.value = kBellHz;
  const level = audio.createGain();
  level.gain.value = kBellLevel;
  tone.connect(level).connect(audio.destination);
  tone.start(start);
  tone.stop(start + kBellSeconds);
  bellFree = start + kBellSeconds + kBellGapSeconds;
  return true;
}
