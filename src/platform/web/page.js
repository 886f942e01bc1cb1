// The page's side of the browser host (web_host.cpp): the canvas, the keys,
// the bell, the results folder in IndexedDB, the buttons and the messages.
// The build puts this in front of the game's own script, after words.js,
// fit.js, pad.js and loading.js; the host calls it as Module.escortPage.
(function () {
  'use strict';

  const kWidth = 640;
  const kHeight = 400;
  // The game's current directory: KIROKU.DAT lives here, kept by IndexedDB.
  const kResultsDir = '/escort';
  const kResultsPath = kResultsDir + '/KIROKU.DAT';
  // One page at a time writes the results: two would each write back their
  // own copy of the file and lose the other's lines.
  const kResultsLock = 'escort-results';
  // IndexedDB answers in milliseconds; one that has not answered in this
  // long has lost the write.
  const kSyncTimeoutMs = 10000;

  // The codes web_host.cpp takes: characters as themselves, and these
  // (tests/layout/check_page_keys.py holds the two to the same numbers).
  const kReturn = 13;
  const kSpecialKeys = {
    Enter: kReturn,
    Backspace: 8,
    ArrowUp: 0x101,
    ArrowDown: 0x102,
    ArrowLeft: 0x103,
    ArrowRight: 0x104,
  };

  // The bell, as in the window: a square wave, a gap so that beeps in a row
  // stay apart, and no more than half a second of them queued.
  const kBellHz = 2000;
  const kBellSeconds = 0.08;
  const kBellGapSeconds = 0.04;
  const kBellLevel = 0.18;
  const kMaxQueuedSeconds = 0.5;

  const words = escortWords.words;
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const notice = document.getElementById('notice');
  const message = document.getElementById('message');
  const againButton = document.getElementById('again');
  const saveButton = document.getElementById('save');
  const fullButton = document.getElementById('full');
  const languageButton = document.getElementById('language');

  // What the page has done so far, for the tests and the figures.
  const state = {
    keysTaken: 0,
    waiting: false, // the game waits for a key and the canvas shows its picture
    ended: null, // the status of the program that ended, while the page waits
    beeps: 0,
    tones: 0,
    resultsKept: 0,
    firstPictureMs: null, // from navigation to the first picture not all black
    firstPaintMs: null, // ... and to the frame that shows it
    keyToPicture: [], // ms from a key to the picture it led to
  };

  const keys = [];
  let keyWaiter = null;
  let restartWaiter = null;
  let lastKeyTime = null;
  let audio = null;
  let bellFree = 0;

  // --- The picture -------------------------------------------------------

  function allBlack(pixels) {
    for (let i = 0; i < pixels.length; i += 4) {
      if (pixels[i] | pixels[i + 1] | pixels[i + 2]) return false;
    }
    return true;
  }

  function draw(pixels, y0, y1) {
    const rows = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length);
    context.putImageData(new ImageData(rows, kWidth, y1 - y0), 0, y0);
    escortFit.redraw(y0, y1);
    const now = performance.now();
    if (lastKeyTime !== null) {
      state.keyToPicture.push(now - lastKeyTime);
      lastKeyTime = null;
    }
    if (state.firstPictureMs === null && !allBlack(pixels)) {
      state.firstPictureMs = now;
      requestAnimationFrame(() => {
        state.firstPaintMs = performance.now();
        escortLoading.keepForOffline();
      });
    }
  }

  // "escort-YYYYMMDD-HHMMSS.png", as the window names its pictures.
  function pictureName(when) {
    const two = (n) => String(n).padStart(2, '0');
    return (
      'escort-' + when.getFullYear() + two(when.getMonth() + 1) + two(when.getDate()) + '-' +
      two(when.getHours()) + two(when.getMinutes()) + two(when.getSeconds()) + '.png'
    );
  }

  // The picture as the canvas holds it, unscaled.
  function savePicture() {
    const name = pictureName(new Date());
    canvas.toBlob((blob) => {
      if (!blob) {
        showMessage(words.pictureNotSaved);
        return;
      }
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    }, 'image/png');
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  // --- Messages ----------------------------------------------------------

  function showMessage(text) {
    message.textContent = text;
    message.title = text;
  }

  // A problem with keeping the results stays in view until it is over.
  function showNotice(text) {
    notice.textContent = text;
    notice.title = text;
    notice.hidden = !text;
  }

  // An error in a few words: a DOMException by its name (QuotaExceededError).
  function describe(error) {
    if (!error) return 'no reason given';
    if (typeof error === 'string') return error;
    if (typeof DOMException !== 'undefined' && error instanceof DOMException) return error.name;
    return String(error.message || error.name || error);
  }

  // --- Keys --------------------------------------------------------------

  // The code of a key the game takes, or 0 for one left to the browser (F12,
  // shortcuts, the function keys, Tab).
  function gameKey(event) {
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if ((event.ctrlKey || event.metaKey || event.altKey) && !altGraph) return 0;
    // By position, so the keypad gives digits whatever NumLock says.
    if (/^Numpad[0-9]$/.test(event.code)) return event.code.charCodeAt(6);
    return codeOfKey(event.key);
  }

  // The code of a `key` value (as a keydown has it, and a pad key's
  // data-key), or 0.
  function codeOfKey(key) {
    if (Object.prototype.hasOwnProperty.call(kSpecialKeys, key)) return kSpecialKeys[key];
    if (key.length === 1) {
      const c = key.charCodeAt(0);
      if (c >= 0x20 && c <= 0x7e) return c;
    }
    return 0;
  }

  // A focused button (or any other control) is pressed by Space and Return,
  // as in every page; the game does not see them then.
  function pressesControl(event) {
    if (event.key !== 'Enter' && event.key !== ' ') return false;
    const target = event.target;
    return !!(target && target.closest && target.closest('button, a[href], input, select, textarea'));
  }

  function onKeyDown(event) {
    startAudio();
    if (pressesControl(event)) return;
    if (event.key === 'F11' || (event.altKey && event.key === 'Enter')) {
      event.preventDefault();
      if (!event.repeat) toggleFullScreen();
      return;
    }
    const code = gameKey(event);
    if (code === 0) return;
    event.preventDefault();
    queueKey(code, event.repeat, event.timeStamp);
  }

  // Every key for the game comes through here, the keyboard's and the
  // pad's, in the order they were pressed.
  function queueKey(code, repeat, time) {
    if (restartWaiter) {
      if (code === kReturn && !repeat) restartWaiter();
      return;
    }
    keys.push({ code: code, time: time });
    if (keyWaiter) keyWaiter();
  }

  function onPadKey(key, repeat, time) {
    startAudio();
    const code = codeOfKey(key);
    if (code !== 0) queueKey(code, repeat, time);
  }

  function takeKey() {
    const key = keys.shift();
    if (!key) return 0;
    state.keysTaken += 1;
    lastKeyTime = key.time;
    return key.code;
  }

  function waitForKey(ms) {
    if (keys.length) return Promise.resolve();
    return new Promise((resolve) => {
      const finish = () => {
        clearTimeout(timer);
        keyWaiter = null;
        state.waiting = false;
        resolve();
      };
      const timer = setTimeout(finish, ms);
      keyWaiter = finish;
      state.waiting = true;
    });
  }

  // --- The bell ----------------------------------------------------------

  // Browsers let a page make sound only after the player did something.
  function startAudio() {
    if (audio) {
      if (audio.state === 'suspended') audio.resume().catch(() => {});
      return;
    }
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    try {
      audio = new AudioContext();
    } catch (e) {
      audio = null;
    }
  }

  function bell() {
    state.beeps += 1;
    if (!audio || audio.state !== 'running') return;
    const now = audio.currentTime;
    const start = Math.max(now, bellFree);
    if (start - now > kMaxQueuedSeconds) return;
    const tone = audio.createOscillator();
    tone.type = 'square';
    tone.frequency.value = kBellHz;
    const level = audio.createGain();
    level.gain.value = kBellLevel;
    tone.connect(level).connect(audio.destination);
    tone.start(start);
    tone.stop(start + kBellSeconds);
    bellFree = start + kBellSeconds + kBellGapSeconds;
    state.tones += 1;
  }

  // --- The results folder ------------------------------------------------

  // The results folder's mount: IDBFS, but an fsync of the game returns at
  // once. The folder in memory is the game's disk; keepResults writes it
  // back before the game next asks for a key, checks what IndexedDB holds
  // and says so on the page when it failed.
  let resultsMount = null;
  let loadFailed = null; // why the results could not be loaded
  function resultsFs() {
    return Object.assign({}, IDBFS, { syncfs: (mount, populate, done) => done(null) });
  }

  // IDBFS keeps its connection to the database for ever; when the browser
  // closes it (the site's data cleared while the page is open) every later
  // write fails. Forgotten, the next write-back opens the database anew.
  function forgetDatabase() {
    const db = IDBFS.dbs[kResultsDir];
    delete IDBFS.dbs[kResultsDir];
    if (db) db.close();
  }
  function watchDatabase(db) {
    if (!db || db.escortWatched) return;
    db.escortWatched = true;
    db.addEventListener('close', () => {
      if (IDBFS.dbs[kResultsDir] === db) forgetDatabase();
      storageLost = true;
    });
  }
  let storageLost = false; // the browser closed the database since it was opened

  // IDBFS writes a file only when its time differs from the stored one: a
  // file that changed in the same millisecond as its last write-back would
  // be left out. Such a file gets a later time first.
  const writtenBack = {};
  function eachResultsFile(visit) {
    const walk = (path) => {
      let stat;
      try {
        stat = FS.stat(path);
      } catch (e) {
        return;
      }
      if (!FS.isDir(stat.mode)) {
        visit(path, stat.mtime.getTime(), stat.size);
        return;
      }
      for (const name of FS.readdir(path)) if (name !== '.' && name !== '..') walk(path + '/' + name);
    };
    walk(kResultsDir);
  }
  function markChangedFiles() {
    eachResultsFile((path, time, size) => {
      const last = writtenBack[path];
      if (last && last.time === time && last.size !== size) FS.utime(path, time + 1, time + 1);
    });
  }
  function rememberWrittenFiles() {
    eachResultsFile((path, time, size) => {
      writtenBack[path] = { time: time, size: size };
    });
  }

  // IDBFS.syncfs as a promise of its error (null when it went through). IDBFS
  // does not always report a failed write, so the database's own error and
  // abort events count too, and so does silence.
  function syncResults(populate) {
    return new Promise((resolve) => {
      // Without it IDBFS would stop the whole program.
      let available = false;
      try {
        available = !!window.indexedDB;
      } catch (e) {
        available = false;
      }
      if (!available) {
        resolve('this browser keeps no IndexedDB for this page');
        return;
      }
      const db = IDBFS.dbs[kResultsDir];
      let settled = false;
      const onError = (event) => finish((event.target && event.target.error) || 'a write was refused');
      const finish = (error) => {
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        if (db) {
          db.removeEventListener('error', onError);
          db.removeEventListener('abort', onError);
        }
        watchDatabase(IDBFS.dbs[kResultsDir]);
        // A connection that failed may be one the browser closed.
        if (error) forgetDatabase();
        resolve(error || null);
      };
      const timer = setTimeout(() => finish('IndexedDB did not answer'), kSyncTimeoutMs);
      if (db) {
        db.addEventListener('error', onError);
        db.addEventListener('abort', onError);
      }
      try {
        IDBFS.syncfs(resultsMount, populate, (error) => finish(error));
      } catch (e) {
        finish(e);
      }
    });
  }

  // Reads KIROKU.DAT back from IndexedDB: null when it holds what the game
  // wrote, else what went wrong.
  function checkStored() {
    return new Promise((resolve) => {
      let local;
      try {
        local = FS.readFile(kResultsPath);
      } catch (e) {
        resolve(null); // nothing to keep
        return;
      }
      const db = IDBFS.dbs[kResultsDir];
      if (!db) {
        resolve('IndexedDB is not open');
        return;
      }
      let request;
      try {
        request = db
          .transaction([IDBFS.DB_STORE_NAME], 'readonly')
          .objectStore(IDBFS.DB_STORE_NAME)
          .get(kResultsPath);
      } catch (e) {
        resolve(e);
        return;
      }
      request.onsuccess = () => {
        const stored = request.result && request.result.contents;
        let same = !!stored && stored.length === local.length;
        for (let i = 0; same && i < local.length; ++i) same = stored[i] === local[i];
        resolve(same ? null : 'the stored file differs from the game\'s');
      };
      request.onerror = (event) => {
        event.preventDefault();
        resolve(request.error || 'the stored file cannot be read');
      };
    });
  }

  function showLoadFailure() {
    showNotice(words.notRead(loadFailed));
  }

  async function keepResults() {
    if (loadFailed) {
      // Writing back now would replace the stored results with this
      // visit's alone.
      showLoadFailure();
      return false;
    }
    markChangedFiles();
    let error = await syncResults(false);
    if (!error) error = await checkStored();
    if (error) {
      // Once more on a connection of its own: the whole folder goes to a
      // database that lost it.
      forgetDatabase();
      error = await syncResults(false);
      if (!error) error = await checkStored();
    }
    if (error) {
      showNotice(storageLost ? words.storageLost(describe(error)) : words.notStored(describe(error)));
      return false;
    }
    rememberWrittenFiles();
    storageLost = false;
    showNotice('');
    state.resultsKept += 1;
    return true;
  }

  // Takes the results lock, waiting while another page of this browser
  // holds it, and keeps it until releaseResultsLock. Browsers without locks
  // (or pages not served securely) go on.
  let releaseResultsLock = () => {};
  function holdResultsLock() {
    if (!navigator.locks) return Promise.resolve();
    return new Promise((granted) => {
      const holdForever = () => {
        granted();
        return new Promise((release) => {
          releaseResultsLock = release;
        });
      };
      navigator.locks
        .request(kResultsLock, { ifAvailable: true }, (lock) => {
          if (lock) return holdForever();
          showMessage(words.otherTab);
          navigator.locks
            .request(kResultsLock, () => {
              showMessage('');
              return holdForever();
            })
            .catch(() => granted());
          return undefined;
        })
        .catch(() => granted());
    });
  }

  function openResults() {
    FS.mkdir(kResultsDir);
    resultsMount = FS.mount(resultsFs(), {}, kResultsDir).mount;
    FS.chdir(kResultsDir);
    addRunDependency('escort-results');
    holdResultsLock()
      .then(() => syncResults(true))
      .then((error) => {
        if (error) {
          loadFailed = describe(error);
          showLoadFailure();
        } else {
          rememberWrittenFiles();
        }
        removeRunDependency('escort-results');
      });
  }

  // --- The program's start and end ---------------------------------------

  function waitForRestart(status) {
    state.ended = status;
    showMessage(status === 0 ? words.ended : words.stopped(status));
    againButton.hidden = false;
    return new Promise((resolve) => {
      restartWaiter = () => {
        restartWaiter = null;
        state.ended = null;
        keys.length = 0;
        againButton.hidden = true;
        showMessage('');
        resolve();
      };
    });
  }

  function refuse(why) {
    showMessage(words.cannotStart(why));
    releaseResultsLock();
  }

  // Buttons do their work; one clicked or tapped gives the keyboard back to
  // the game, one pressed from the keyboard keeps the focus where it was.
  function button(element, action) {
    element.addEventListener('mousedown', (event) => event.preventDefault());
    element.addEventListener('click', (event) => {
      startAudio();
      action();
      if (event.detail !== 0) element.blur();
    });
  }

  button(againButton, () => restartWaiter && restartWaiter());
  button(saveButton, savePicture);
  button(fullButton, toggleFullScreen);
  button(languageButton, escortWords.switchLanguage);
  window.addEventListener('keydown', onKeyDown);
  escortWords.applyToPage();
  escortPad.start(onPadKey);
  // Once the game's code is on its way: the first layout of the page takes
  // a while on a slow phone, and the first picture lays it out if need be.
  setTimeout(escortFit.layout, 0);

  // ?clock=HH:MM:SS, ?pauses=0 and ?lang= go to the game's main, which
  // checks them; without ?lang= the page's language.
  const args = [];
  const params = new URLSearchParams(window.location.search);
  for (const [name, value] of params) {
    if (name === 'clock' || name === 'pauses' || name === 'lang') args.push('--' + name, value);
  }
  if (!params.has('lang')) args.push('--lang', escortWords.language);
  Module['arguments'] = args;
  Module['instantiateWasm'] = escortLoading.instantiate;
  Module['preRun'] = [openResults];
  Module['onAbort'] = (what) => {
    showMessage(words.failed(describe(what)));
  };
  Module.escortPage = {
    state: state,
    draw: draw,
    waitForKey: waitForKey,
    takeKey: takeKey,
    flushKeys: () => {
      keys.length = 0;
    },
    sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
    bell: bell,
    audioState: () => (audio ? audio.state : 'none'),
    keepResults: keepResults,
    waitForRestart: waitForRestart,
    refuse: refuse,
    // For the page's other scripts (resume.js, mirror.js).
    showMessage: showMessage,
    button: button,
    resultsDir: kResultsDir,
  };
  window.escortPage = Module.escortPage;
})();
