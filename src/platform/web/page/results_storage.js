// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Where the page stores the results: KIROKU.DAT (and the kept run beside
// it) in the game's folder, which IDBFS keeps in IndexedDB, and the lock
// that lets one page of this browser at a time write it.
import { describe } from './controls.js';
import { kResultsFile } from './page_contract.js';

// The game's current directory: KIROKU.DAT lives here, kept by IndexedDB.
export const kResultsDir = '/escort';
export const kResultsPath = kResultsDir + '/' + kResultsFile;
// One page at a time writes the results: two would each write back their
// own copy of the file and lose the other's lines.
export const kResultsLock = 'escort-results';
// IndexedDB answers in milliseconds; one that has not answered in this
// long has lost the write.
const kSyncTimeoutMs = 10000;

// The results lock. locks: the browser's LockManager (navigator.locks), or
// none; waits(on): another page holds the lock (on) or no longer (off).
// hold() resolves once this page holds the lock; the lock stays until
// release(). Browsers without locks (or pages not served securely) go on.
export function createResultsLock(locks, waits) {
  let release = () => {};
  let released = false;
  function hold() {
    if (!locks) return Promise.resolve();
    return new Promise((granted) => {
      const keep = () => {
        granted();
        return new Promise((done) => {
          release = done;
          if (released) done();
        });
      };
      locks
        .request(kResultsLock, { ifAvailable: true }, (lock) => {
          if (lock) return keep();
          waits(true);
          locks
            .request(kResultsLock, () => {
              waits(false);
              return keep();
            })
            .catch(() => {
              waits(false);
              granted();
            });
          return undefined;
        })
        .catch(() => granted());
    });
  }
  return {
    hold,
    release() {
      released = true;
      release();
    },
  };
}

// A page back from the back-forward cache may no longer hold the results
// lock (WebKit lets it go and gives the same page back), and another page
// may have stored results meanwhile: loaded again, it takes the lock and
// reads them before it writes, and its kept run brings the game back.
export function reloadWhenBackFromCache(win) {
  win.addEventListener('pageshow', (event) => {
    if (event.persisted) win.location.reload();
  });
}

// The results folder of the game's module (its FS and IDBFS). notice(text)
// shows a problem with it until it is over; state counts resultsKept.
export function createResultsStorage({ module, win, lock, notice, words, state }) {
  const FS = module.FS;
  const IDBFS = FS.filesystems.IDBFS;

  // The results folder's mount: IDBFS, but an fsync of the game returns at
  // once. The folder in memory is the game's disk; keep() writes it back
  // before the game next asks for a key, checks what IndexedDB holds and
  // says so on the page when it failed.
  let resultsMount = null;
  let loadFailed = null; // why the results could not be loaded
  function resultsFs() {
    return Object.assign({}, IDBFS, { syncfs: (mount, populate, done) => done(null) });
  }

  // IDBFS keeps its connection to the database for ever; when the browser
  // closes it (the site's data cleared while the page is open) every later
  // write fails. Forgotten, the next write-back opens the database anew.
  let storageLost = false; // the browser closed the database since it was opened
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
        available = !!win.indexedDB;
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
        win.clearTimeout(timer);
        if (db) {
          db.removeEventListener('error', onError);
          db.removeEventListener('abort', onError);
        }
        watchDatabase(IDBFS.dbs[kResultsDir]);
        // A connection that failed may be one the browser closed.
        if (error) forgetDatabase();
        resolve(error || null);
      };
      const timer = win.setTimeout(() => finish('IndexedDB did not answer'), kSyncTimeoutMs);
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
    notice(words.notRead(loadFailed));
  }

  // Writes the folder back; true when IndexedDB holds it.
  async function keep() {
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
      // Shown at once: the second try may take as long as IndexedDB's
      // silence lasts.
      notice(storageLost ? words.storageLost(describe(error)) : words.notStored(describe(error)));
      // Once more on a connection of its own: the whole folder goes to a
      // database that lost it.
      forgetDatabase();
      error = await syncResults(false);
      if (!error) error = await checkStored();
    }
    if (error) {
      notice(storageLost ? words.storageLost(describe(error)) : words.notStored(describe(error)));
      return false;
    }
    rememberWrittenFiles();
    storageLost = false;
    notice('');
    state.resultsKept += 1;
    askToPersist();
    return true;
  }

  // Once results are stored, the browser is asked not to clear them when
  // it runs short of room; state.persisted has its answer.
  let persistAsked = false;
  function askToPersist() {
    const storage = win.navigator.storage;
    if (persistAsked || !storage || typeof storage.persist !== 'function') return;
    persistAsked = true;
    storage.persist().then(
      (granted) => {
        state.persisted = granted;
      },
      () => {
        state.persisted = false;
      },
    );
  }

  // Mounts the folder and, once this page holds the lock, loads it from
  // IndexedDB; the game's main waits for that (a run dependency).
  function open() {
    FS.mkdir(kResultsDir);
    resultsMount = FS.mount(resultsFs(), {}, kResultsDir).mount;
    FS.chdir(kResultsDir);
    module.addRunDependency('escort-results');
    lock
      .hold()
      .then(() => syncResults(true))
      .then((error) => {
        if (error) {
          loadFailed = describe(error);
          showLoadFailure();
        } else {
          rememberWrittenFiles();
        }
        module.removeRunDependency('escort-results');
      });
  }

  return { open, keep };
}
