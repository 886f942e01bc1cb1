// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The page: makes its parts for this window and starts the game's code
// (escort.js) with them. The game calls the page as Module.escortPage
// (host_side.js); outside checks find the same object as window.escortPage.
import createEscort from './escort.js';
import { audioState, ring, startAudio } from './bell.js';
import { button, createBar, describe, startBarMenu } from './controls.js';
import { createFit } from './fit.js';
import { startHelp } from './help.js';
import { createHostSide, gameArguments } from './host_side.js';
import { codeOfKey, createKeys, gameKey, pressesControl } from './keys.js';
import { createLoading, kBuild } from './loading.js';
import { createMirror } from './mirror.js';
import { kResultsFile } from './page_contract.js';
import { createPad } from './pad.js';
import { createPicture } from './picture.js';
import { createQuestion } from './question.js';
import {
  createResultsLock,
  createResultsStorage,
  kResultsDir,
  kResultsPath,
  reloadWhenBackFromCache,
} from './results_storage.js';
import { createBattles } from './battles.js';
import { createResume } from './resume.js';
import { importedResults, kBeforeImport, kImportedPath } from './results_transfer.js';
import { createWatch, fileText, kWatchFile, reloadWithout, startWatch, watchSource } from './watch.js';
import { kWatchPrefix } from './watch_link.js';
import { pageWords } from './words.js';

const win = window;
const doc = document;
const timers = {
  setTimeout: (f, ms) => win.setTimeout(f, ms),
  clearTimeout: (t) => win.clearTimeout(t),
};

// What the page has done so far, for the tests and the figures.
const state = {
  keysTaken: 0,
  waiting: false, // the game waits for a key and the canvas shows its picture
  ended: null, // the status of the program that ended, while the page waits
  beeps: 0,
  tones: 0,
  resultsKept: 0,
  persisted: null, // what the browser answered when asked to keep the results
  firstPictureMs: null, // from navigation to the first picture not all black
  firstPaintMs: null, // ... and to the frame that shows it
  keyToPicture: [], // ms from a key to the picture it led to
  watching: false, // the page plays a recording (watch.js)
  lastShareLink: null, // the link the last share made
};

const { language, words, applyToPage, switchLanguage } = pageWords(win);
const bar = createBar(doc);
const fit = createFit(win);
const pad = createPad(win, fit.layout);
const loading = createLoading(win, words);
const keys = createKeys(state, timers);
// While another tab has the game, this one says so over everything and
// takes no key: none typed now is played once it starts.
const waitingCover = doc.getElementById('waiting');
const lock = createResultsLock(win.navigator.locks, (on) => {
  waitingCover.hidden = !on;
  keys.shut(on);
});

const question = createQuestion(win, fit, keys);
const picture = createPicture({
  win,
  fit: {
    redraw(y0, y1) {
      fit.redraw(y0, y1);
      question.redraw(y0, y1);
    },
  },
  keys,
  state,
  firstShown: loading.keepForOffline,
  say: bar.say,
  words,
});
const againButton = doc.getElementById('again');
const newButton = doc.getElementById('new');
const copyButton = doc.getElementById('copy-results');
const freshButton = doc.getElementById('fresh-results');

function toggleFullScreen() {
  if (doc.fullscreenElement) {
    doc.exitFullscreen().catch(() => {});
  } else if (doc.documentElement.requestFullscreen) {
    doc.documentElement.requestFullscreen().catch(() => {});
  }
}

// --- A damaged results file ----------------------------------------------

// The game stops at its error as it always did; the page offers to save the
// file as it is and to start again with an empty one.
let damaged = false; // the page's KIROKU.DAT is one the game cannot read
function resultsDamaged() {
  damaged = true;
  bar.notice(words.resultsDamaged);
  copyButton.hidden = false;
  freshButton.hidden = false;
}

function copyResults() {
  const bytes = module.FS.readFile(kResultsPath);
  const url = win.URL.createObjectURL(new win.Blob([bytes], { type: 'application/octet-stream' }));
  const link = doc.createElement('a');
  link.href = url;
  link.download = kResultsFile;
  doc.body.appendChild(link);
  link.click();
  link.remove();
  win.setTimeout(() => win.URL.revokeObjectURL(url), 60000);
}

// --- Results in and out ---------------------------------------------------

// The choice of the import dialog: 'add', 'replace' or 'cancel'.
function askImport() {
  const dialog = doc.getElementById('import-choice');
  // Lines added to a file the game cannot read stay unread.
  dialog.querySelector('[data-choice="add"]').hidden = damaged;
  return new Promise((resolve) => {
    const choose = (event) => {
      const choice = event.target.closest('[data-choice]');
      if (!choice) return;
      dialog.removeEventListener('click', choose);
      dialog.removeEventListener('cancel', cancel);
      dialog.close();
      resolve(choice.dataset.choice);
    };
    const cancel = () => {
      dialog.removeEventListener('click', choose);
      dialog.removeEventListener('cancel', cancel);
      resolve('cancel');
    };
    dialog.addEventListener('click', choose);
    dialog.addEventListener('cancel', cancel);
    dialog.showModal();
  });
}

// A KIROKU.DAT the player picked: read by the game's own reader, then added
// or put in place of the page's (a copy of which stays beside), stored, and
// the page starts again on it. An empty page file is replaced unasked.
async function importResults(file) {
  if (!file || !storage) return false;
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (e) {
    bar.notice(words.importUnread);
    return false;
  }
  module.FS.writeFile(kImportedPath, bytes);
  const number = module._escort_check_imported_results();
  module.FS.unlink(kImportedPath);
  if (number !== 0) {
    bar.notice(number > 0 ? words.importRefused(number) : words.importUnread);
    state.importRefused = number;
    return false;
  }
  let page;
  try {
    page = module.FS.readFile(kResultsPath);
  } catch (e) {
    page = new Uint8Array(0);
  }
  const choice = page.length === 0 ? 'replace' : await askImport();
  if (choice === 'cancel') return false;
  if (page.length > 0) module.FS.writeFile(kResultsDir + '/' + kBeforeImport, page);
  module.FS.writeFile(kResultsPath, importedResults(page, bytes, choice));
  state.imported = choice;
  if (!(await resume.newGame())) {
    bar.notice(words.importNotStored);
    return false;
  }
  return true;
}

// Emptied, stored, and the page starts again without the kept run.
function freshResults() {
  module.FS.writeFile(kResultsPath, new Uint8Array(0));
  return resume.newGame();
}

// --- Keys ----------------------------------------------------------------

let watch = null; // the watch's controls, while the page watches

function onKeyDown(event) {
  startAudio();
  if (pressesControl(event)) return;
  // The page's own dialogs keep their keys (Esc closes them).
  if (doc.querySelector('#battles-panel[open], #import-choice[open]')) return;
  if (watch) {
    watch.key(event);
    return;
  }
  if (event.key === 'F11' || (event.altKey && event.key === 'Enter')) {
    event.preventDefault();
    if (!event.repeat) toggleFullScreen();
    return;
  }
  const code = gameKey(event);
  if (code === 0) return;
  event.preventDefault();
  keys.queue(code, event.repeat, event.timeStamp);
}

function onKeyUp(event) {
  const code = gameKey(event);
  if (code !== 0) keys.release(code);
}

function onPadKey(key, repeat, time) {
  startAudio();
  if (watch) return;
  const code = codeOfKey(key);
  if (code !== 0) keys.queue(code, repeat, time);
}

// --- New game --------------------------------------------------------------

// Keys taken when the run on the screen started: the kept run's keys count
// too until the program first starts again.
let runStartKeys = 0;
let restarted = false;
function runInProgress() {
  if (state.ended !== null) return false;
  const resumed = !restarted && state.resumed ? state.resumed.keys : 0;
  return state.keysTaken - runStartKeys + resumed > 0;
}

// A game on the screen is dropped only when the player says so: one slip of
// the thumb off the pad must not lose it. While the question is open the
// keys are its own.
const newQuestion = doc.getElementById('new-question');
const keepButton = doc.getElementById('new-keep');
function askNewGame() {
  if (!runInProgress()) {
    resume.newGame();
  } else if (typeof newQuestion.showModal !== 'function') {
    if (win.confirm(words.newGameQuestion)) resume.newGame();
  } else {
    newQuestion.showModal();
    keepButton.focus();
  }
}
function answerNewGame(drop) {
  if (newQuestion.contains(doc.activeElement)) doc.activeElement.blur();
  newQuestion.close();
  if (drop) resume.newGame();
}
keepButton.addEventListener('click', () => answerNewGame(false));
doc.getElementById('new-drop').addEventListener('click', () => answerNewGame(true));
newQuestion.addEventListener('cancel', () => {
  if (newQuestion.contains(doc.activeElement)) doc.activeElement.blur();
});
for (const type of ['keydown', 'keyup'])
  newQuestion.addEventListener(type, (event) => {
    if (newQuestion.open) event.stopPropagation();
  });

// --- The game's module ---------------------------------------------------

const module = {
  arguments: gameArguments(win.location.search, language),
  instantiateWasm: loading.instantiate,
  onAbort: (what) => bar.say(words.failed(describe(what))),
  // Only once this page holds the results: a page that waits for another
  // tab must not write over what that one stores.
  onRuntimeInitialized: () => {
    newButton.hidden = !!watch;
  },
};
let storage = null;
let watched = null; // { text, results }: what a watching page plays
module.preRun = [
  () => {
    if (watched) {
      // The watch's own folder, in memory: nothing of it is kept.
      module.FS.mkdir(kResultsDir);
      module.FS.chdir(kResultsDir);
      module.FS.writeFile(kResultsFile, watched.results || '');
      module.FS.writeFile(kWatchFile, watched.text);
      return;
    }
    // A write-back that went well ends the storage's own problems, not a
    // damaged file's, which stays until it is replaced.
    const notice = (text) => bar.notice(text || (damaged ? words.resultsDamaged : ''));
    storage = createResultsStorage({ module, win, lock, notice, words, state });
    storage.open();
  },
];
const battles = createBattles({
  win,
  doc,
  FS: { readFile: (path) => module.FS.readFile(path) },
  words,
  say: bar.say,
  state,
  watch: (text, results) => {
    if (!startWatch(win, text, results)) bar.say(words.watchNotHanded);
  },
});
// Each write-back that stored a battle's line keeps that battle.
async function keep() {
  if (!storage) return true;
  const kept = await storage.keep();
  if (kept) battles.noteResults(kResultsDir);
  return kept;
}
const resume = createResume({
  FS: { unlink: (path) => module.FS.unlink(path), rmdir: (path) => module.FS.rmdir(path) },
  keep,
  say: bar.say,
  words,
  state,
  reload: () => win.location.reload(),
});
const page = createHostSide({
  state,
  keys,
  draw: picture.draw,
  ring,
  audioState,
  keep,
  lock,
  say: bar.say,
  showAgain: (shown) => {
    againButton.hidden = !shown;
    if (!shown) {
      runStartKeys = state.keysTaken;
      restarted = true;
    }
  },
  words,
  keptRun: (what, count) => resume.keptRun(what, count, win.performance.now()),
  resultsDamaged,
  showRows: createMirror(win, state),
  question: question.question,
  refused: () => {
    newButton.hidden = true;
  },
  sleep: (ms) => new Promise((resolve) => win.setTimeout(resolve, ms)),
});
module.escortPage = page;
// For outside checks and the figures: what the layout chose, the pad, the
// build's name and the service worker's registration.
win.escortPage = Object.assign(page, { fit: fit.shown, showPad: pad.show, build: kBuild, offline: loading.offline });

button(againButton, () => keys.restart());
button(doc.getElementById('save'), picture.save);
// Where a page cannot have the whole screen (phones of one maker) the
// button would do nothing: it goes, and the page says once how to get it.
const fullButton = doc.getElementById('full');
if (typeof doc.documentElement.requestFullscreen === 'function' && doc.fullscreenEnabled !== false) {
  button(fullButton, toggleFullScreen);
} else {
  fullButton.hidden = true;
  bar.say(words.installForFullScreen);
}
button(doc.getElementById('language'), switchLanguage);
button(newButton, askNewGame);
button(copyButton, copyResults);
button(doc.getElementById('download-results'), copyResults);
button(doc.getElementById('battles-button'), battles.show);
doc.querySelector('#battles-panel .close').addEventListener('click', () => doc.getElementById('battles-panel').close());
const importInput = doc.getElementById('import-results');
button(doc.getElementById('import-results-button'), () => importInput.click());
importInput.addEventListener('change', () => {
  const file = importInput.files && importInput.files[0];
  importInput.value = '';
  importResults(file);
});
button(freshButton, freshResults);
win.addEventListener('keydown', onKeyDown);
win.addEventListener('keyup', onKeyUp);
reloadWhenBackFromCache(win);
applyToPage();
startHelp(doc);
startBarMenu(doc);
pad.start(onPadKey, (key) => keys.release(codeOfKey(key)));
// A .keys file opened or dropped on the page is watched in a page of its own.
async function watchFile(file) {
  if (!file) return;
  let text;
  try {
    text = await fileText(file);
  } catch (e) {
    bar.say(words.watchBadFile(describe(e)));
    return;
  }
  if (!startWatch(win, text, null)) bar.say(words.watchNotHanded);
}
const openRecording = doc.getElementById('open-recording');
button(doc.getElementById('open-recording-button'), () => openRecording.click());
openRecording.addEventListener('change', () => {
  const file = openRecording.files && openRecording.files[0];
  openRecording.value = '';
  watchFile(file);
});
win.addEventListener('dragover', (event) => {
  if (event.dataTransfer && Array.from(event.dataTransfer.types || []).includes('Files')) event.preventDefault();
});
win.addEventListener('drop', (event) => {
  const file = event.dataTransfer && event.dataTransfer.files && event.dataTransfer.files[0];
  if (!file) return;
  event.preventDefault();
  watchFile(file);
});
// A watch link pasted into this tab's address changes only the fragment.
win.addEventListener('hashchange', () => {
  if (win.location.hash.startsWith(kWatchPrefix) || state.watching) win.location.reload();
});

function startWatching(source) {
  watched = source;
  const watchButtons = {
    pause: doc.getElementById('watch-pause'),
    step: doc.getElementById('watch-step'),
    faster: doc.getElementById('watch-faster'),
    leave: doc.getElementById('watch-leave'),
  };
  watch = createWatch({ state, words, say: bar.say, timers, buttons: watchButtons, leave: () => reloadWithout(win) });
  Object.assign(page, watch.calls);
  for (const element of Object.values(watchButtons)) element.hidden = false;
  // No key of the pad reaches the game: the picture and the controls have
  // its room.
  doc.getElementById('bar').classList.add('watching');
  pad.rest();
  // The watch has no results of the player's to give or take, nor keys.
  for (const id of ['download-results', 'import-results-button', 'battles-button', 'keys']) {
    doc.getElementById(id).hidden = true;
  }
  button(watchButtons.pause, watch.controls.pauseOrGoOn);
  button(watchButtons.step, watch.controls.step);
  button(watchButtons.faster, watch.controls.faster);
  button(watchButtons.leave, watch.controls.leave);
  module.arguments.push('--watch', kWatchFile);
}

// Once the game's code is on its way: the first layout of the page takes
// a while on a slow phone, and the first picture lays it out if need be.
win.setTimeout(fit.layout, 0);
watchSource(win).then((source) => {
  if (source && source.error) {
    // Nothing starts: the player's game waits for a link that works, or
    // for Leave.
    state.watchRefused = source.error;
    bar.say(words.watchBadLink(source.error));
    const leave = doc.getElementById('watch-leave');
    leave.hidden = false;
    button(leave, () => reloadWithout(win));
    return;
  }
  if (source) startWatching(source);
  createEscort(module);
});
