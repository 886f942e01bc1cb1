// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The results' write-back, under Node, on a small Emscripten file system and
// an IndexedDB that fails as browsers do: refused, silent, closed, or
// answering "done" with the file not written.
import assert from 'node:assert/strict';
import test from 'node:test';
import { fakeTimers, load, settle } from './site.mjs';

const { createResultsStorage, kResultsDir, kResultsPath } = await load('results_storage.js');
const { kWords } = await load('words.js');
const words = kWords.en;

const bytes = (text) => new TextEncoder().encode(text);
const text = (data) => (data ? new TextDecoder().decode(data) : null);

// The game's folder in memory: files with their times, folders by the paths
// under them; "." and ".." in a path are what they are in any file system.
function fakeFs() {
  const files = new Map();
  const resolve = (path) => {
    const parts = [];
    for (const part of path.split('/').slice(1)) {
      if (part === '..') parts.pop();
      else if (part !== '.') parts.push(part);
    }
    return '/' + parts.join('/');
  };
  const isFolder = (path) => path === kResultsDir || [...files.keys()].some((p) => p.startsWith(path + '/'));
  return {
    files,
    write(path, data, mtime) {
      files.set(path, { data: bytes(data), mtime });
    },
    stat(name) {
      const path = resolve(name);
      const file = files.get(path);
      if (file) return { mode: 'file', mtime: new Date(file.mtime), size: file.data.length };
      if (isFolder(path)) return { mode: 'folder' };
      throw new Error('ENOENT ' + path);
    },
    isDir: (mode) => mode === 'folder',
    readdir(name) {
      const path = resolve(name);
      const names = new Set(['.', '..']);
      for (const p of files.keys()) if (p.startsWith(path + '/')) names.add(p.slice(path.length + 1).split('/')[0]);
      return [...names];
    },
    utime(path, atime, mtime) {
      files.get(path).mtime = mtime;
    },
    readFile(path) {
      const file = files.get(path);
      if (!file) throw new Error('ENOENT ' + path);
      return file.data;
    },
    mkdir() {},
    mount(type) {
      this.mounted = type;
      return { mount: { name: 'the results mount' } };
    },
    chdir() {},
  };
}

// IDBFS over a store of path -> { contents, timestamp }. Each syncfs does
// what the next entry of `plan` says (then 'ok'): 'ok' writes what changed
// as IDBFS does (a file whose time is the stored one is left out), 'refused'
// answers an error, 'unopened' one with no database opened, 'throws' throws it, 'dropped' answers done having
// written nothing, 'event' fires an error on the database and answers
// nothing, 'bare event' one without its error, 'silent' answers nothing,
// 'late' answers an error after 15 s; 'closed' writes, then the browser
// closes the database; 'stale' writes, then the connection is closed
// without a word; 'unreadable' and 'bare unreadable' write, then the file
// cannot be read back.
function fakeIdbfs(FS, timers) {
  const store = new Map();
  const plan = [];
  const opened = [];
  const idbfs = {
    DB_STORE_NAME: 'FILE_DATA',
    dbs: {},
    store,
    plan,
    opened,
    syncs: [],
    syncfs(mount, populate, done) {
      idbfs.syncs.push(populate);
      const step = plan.shift() || 'ok';
      if (step === 'unopened') return done(new DOMException('x', 'InvalidStateError'));
      let db = idbfs.dbs[kResultsDir];
      if (!db) {
        db = idbfs.dbs[kResultsDir] = fakeDb(store);
        opened.push(db);
      }
      const quota = new DOMException('no room', 'QuotaExceededError');
      if (step === 'refused') return done(quota);
      if (step === 'throws') throw quota;
      if (step === 'dropped') return done(null);
      if (step === 'event') return db.fire('error', { target: { error: new DOMException('x', 'UnknownError') } });
      if (step === 'bare event') return db.fire('abort', {});
      if (step === 'silent') return undefined;
      if (step === 'late') return timers.setTimeout(() => done(quota), 15000);
      if (populate) {
        for (const [path, { contents, timestamp }] of store) FS.files.set(path, { data: contents, mtime: timestamp });
      } else {
        for (const [path, file] of FS.files) {
          const kept = store.get(path);
          if (!kept || kept.timestamp !== file.mtime) store.set(path, { contents: file.data.slice(), timestamp: file.mtime });
        }
      }
      done(null);
      if (step === 'closed') db.fire('close');
      if (step === 'stale') db.closed = true;
      if (step === 'unreadable') db.unreadable = new DOMException('x', 'NotReadableError');
      if (step === 'bare unreadable') db.unreadable = null;
      return undefined;
    },
  };
  FS.filesystems = { IDBFS: idbfs };
  return idbfs;
}

function fakeDb(store) {
  const listeners = { error: new Set(), abort: new Set(), close: new Set() };
  const db = {
    closed: false,
    addEventListener: (type, f) => listeners[type].add(f),
    removeEventListener: (type, f) => listeners[type].delete(f),
    fire: (type, event) => [...listeners[type]].forEach((f) => f(event)),
    listening: (type) => listeners[type].size,
    close() {
      db.closed = true;
    },
    // As IndexedDB: a closed connection, a store it lacks or a mode it does
    // not know throw.
    transaction(names, mode) {
      if (db.closed) throw new DOMException('closed', 'InvalidStateError');
      if (names.length !== 1 || names[0] !== 'FILE_DATA') throw new DOMException('store', 'NotFoundError');
      if (mode !== 'readonly' && mode !== 'readwrite') throw new TypeError('mode ' + mode);
      return {
        objectStore: (name) => ({
          get(path) {
            assert.equal(name, 'FILE_DATA');
            const request = {};
            queueMicrotask(() => {
              if (db.unreadable !== undefined) {
                request.error = db.unreadable;
                delete db.unreadable;
                const event = { preventDefault: () => (db.prevented = true) };
                request.onerror(event);
                return;
              }
              request.result = store.get(path);
              request.onsuccess();
            });
            return request;
          },
        }),
      };
    },
  };
  return db;
}

// A page's storage, opened (its stored results loaded) unless told not to.
async function storage({ indexedDB = {}, loadPlan = [], persist } = {}) {
  const FS = fakeFs();
  const timers = fakeTimers();
  const idbfs = fakeIdbfs(FS, timers);
  const notices = [];
  const state = { resultsKept: 0, persisted: null };
  const asked = { persist: 0, dependency: [] };
  const win = {
    get indexedDB() {
      if (indexedDB === 'refused') throw new DOMException('file page', 'SecurityError');
      return indexedDB;
    },
    setTimeout: timers.setTimeout,
    clearTimeout: timers.clearTimeout,
    navigator: {
      storage: persist !== undefined ? persist : {
        persist: async () => {
          asked.persist += 1;
          return true;
        },
      },
    },
  };
  const module = {
    FS,
    addRunDependency: (name) => asked.dependency.push('+' + name),
    removeRunDependency: (name) => asked.dependency.push('-' + name),
  };
  const lock = { hold: () => Promise.resolve() };
  const s = createResultsStorage({ module, win, lock, notice: (t) => notices.push(t), words, state });
  idbfs.plan.push(...loadPlan);
  s.open();
  await settle();
  return { s, FS, idbfs, timers, notices, state, asked };
}

test('a write-back stores the results, clears the notice, counts it and asks once to keep them', async () => {
  const t = await storage();
  assert.deepEqual(t.asked.dependency, ['+escort-results', '-escort-results']);
  assert.deepEqual(t.idbfs.syncs, [true]);
  // The game's own fsync returns at once: the page writes back, with its checks.
  let synced = 'no answer';
  t.FS.mounted.syncfs(null, false, (error) => (synced = error));
  assert.equal(synced, null);
  assert.deepEqual(t.idbfs.syncs, [true]);
  // Nothing written yet: nothing to check.
  assert.equal(await t.s.keep(), true);
  t.notices.length = 0;
  t.state.resultsKept = 0;
  for (const [n, line] of [[1, '6,100,10,0,0\r\n'], [2, '6,100,10,0,0\r\n7,90,9,100,0\r\n']]) {
    t.FS.write(kResultsPath, line, 1000 * n);
    assert.equal(await t.s.keep(), true);
    assert.equal(text(t.idbfs.store.get(kResultsPath).contents), line);
    assert.equal(t.state.resultsKept, n);
  }
  await settle();
  assert.deepEqual(t.notices, ['', '']);
  assert.equal(t.asked.persist, 1);
  assert.equal(t.state.persisted, true);
  // One connection, its listeners taken off after each write-back.
  assert.equal(t.idbfs.opened.length, 1);
  assert.equal(t.idbfs.opened[0].listening('error') + t.idbfs.opened[0].listening('abort'), 0);
});

test('a write-back that fails is tried once more on a connection of its own, and said', async () => {
  const notStored = (why) => words.notStored(why);
  const differs = "the stored file differs from the game's";
  const silence = 'IndexedDB did not answer';
  const quota = notStored('QuotaExceededError');
  const line = '6,100,10,0,0\r\n';
  const cases = [
    // what the two tries meet, what the store held before, kept, the notices
    [['refused', 'ok'], null, true, [quota, '']],
    [['refused', 'refused'], null, false, [quota, quota]],
    [['throws', 'ok'], null, true, [quota, '']],
    [['refused', 'unopened'], null, false, [quota, notStored('InvalidStateError')]],
    [['dropped', 'ok'], null, true, [notStored(differs), '']],
    [['dropped', 'dropped'], null, false, [notStored(differs), notStored(differs)]],
    // An older file of the same length, or one the new file begins.
    [['dropped', 'dropped'], '6,100,10,0,1\r\n', false, [notStored(differs), notStored(differs)]],
    [['dropped', 'ok'], line + '7,1,1,1,1\r\n', true, [notStored(differs), '']],
    [['event', 'ok'], null, true, [notStored('UnknownError'), '']],
    [['bare event', 'ok'], null, true, [notStored('a write was refused'), '']],
    [['silent', 'ok'], null, true, [notStored(silence), '']],
    [['silent', 'silent'], null, false, [notStored(silence), notStored(silence)]],
    // Its answer after the wait closes nothing.
    [['late', 'ok'], null, true, [notStored(silence), '']],
    [['closed', 'ok'], null, true, [words.storageLost('IndexedDB is not open'), '']],
    [['stale', 'ok'], null, true, [notStored('InvalidStateError'), '']],
    [['unreadable', 'ok'], null, true, [notStored('NotReadableError'), '']],
    [['bare unreadable', 'ok'], null, true, [notStored('the stored file cannot be read'), '']],
  ];
  for (const [plan, before, kept, notices] of cases) {
    const name = plan.join() + ' over ' + JSON.stringify(before);
    const t = await storage();
    if (before !== null) t.idbfs.store.set(kResultsPath, { contents: bytes(before), timestamp: 1 });
    t.FS.write(kResultsPath, line, 1000);
    t.idbfs.plan.push(...plan);
    let result = null;
    t.s.keep().then((r) => (result = r));
    for (let i = 0; i < 2; ++i) {
      await settle();
      // IndexedDB's silence is waited out, not a moment less.
      t.timers.advance(9999);
      await settle();
      if (plan[i] === 'silent' || plan[i] === 'late') assert.equal(result, null, name + ': waited out too soon');
      t.timers.advance(1);
    }
    await settle();
    assert.equal(result, kept, name);
    assert.deepEqual(t.notices, notices, name);
    assert.equal(t.state.resultsKept, kept ? 1 : 0, name);
    assert.equal(t.asked.persist, kept ? 1 : 0, name);
    // The failed connection is closed and forgotten; the second try opens
    // its own, kept when it went through. A connection that failed its
    // write is not used again.
    assert.equal(t.idbfs.opened.length, plan[1] === 'unopened' ? 1 : 2, name);
    assert.equal(t.idbfs.opened[0].closed, true, name);
    const current = t.idbfs.dbs[kResultsDir];
    if (kept) assert.ok(current === t.idbfs.opened[1] && !current.closed, name);
    else assert.equal(current === undefined, !plan[1].endsWith('dropped'), name);
    assert.equal(text(t.idbfs.store.get(kResultsPath)?.contents), kept ? line : before, name);
    // A read refused is handled here, not passed on to the database.
    if (plan[0].endsWith('unreadable')) assert.equal(t.idbfs.opened[0].prevented, true, name);
  }
});

test('the browser asked to keep the results: once, its answer kept, none without the question', async () => {
  const cases = [
    [{ persist: async () => false }, false],
    [{ persist: () => Promise.reject(new Error('no')) }, false],
    [{}, null],
    [null, null],
  ];
  for (const [persist, persisted] of cases) {
    const t = await storage({ persist });
    t.FS.write(kResultsPath, '6,100,10,0,0\r\n', 1000);
    assert.equal(await t.s.keep(), true);
    await settle();
    assert.equal(t.state.persisted, persisted, String(persist && persist.persist));
  }
});

test('without IndexedDB the results are kept in memory and it is said', async () => {
  // None, or one a page from a file may not touch.
  for (const indexedDB of [null, 'refused']) {
    const t = await storage({ indexedDB });
    const why = 'this browser keeps no IndexedDB for this page';
    assert.deepEqual(t.notices, [words.notRead(why)]);
    assert.equal(await t.s.keep(), false);
    assert.equal(t.idbfs.syncs.length, 0);
  }
});

test('results that could not be loaded are never written over', async () => {
  const t = await storage({ loadPlan: ['refused'] });
  assert.deepEqual(t.notices, [words.notRead('QuotaExceededError')]);
  assert.deepEqual(t.asked.dependency, ['+escort-results', '-escort-results']);
  t.idbfs.store.set(kResultsPath, { contents: bytes('1,2,3,4,5\r\n'), timestamp: 5 });
  t.FS.write(kResultsPath, '6,100,10,0,0\r\n', 1000);
  assert.equal(await t.s.keep(), false);
  assert.deepEqual(t.notices, [words.notRead('QuotaExceededError'), words.notRead('QuotaExceededError')]);
  assert.deepEqual(t.idbfs.syncs, [true]);
  assert.equal(text(t.idbfs.store.get(kResultsPath).contents), '1,2,3,4,5\r\n');
  assert.equal(t.state.resultsKept, 0);
});

test('the stored results are loaded, and a file changed in the millisecond of its write-back is written', async () => {
  const FS = fakeFs();
  const idbfs = fakeIdbfs(FS);
  idbfs.store.set(kResultsPath, { contents: bytes('1,2,3,4,5\r\n'), timestamp: 500 });
  idbfs.store.set(kResultsDir + '/run/keys', { contents: bytes('<RET>\n'), timestamp: 500 });
  const s = createResultsStorage({
    module: { FS, addRunDependency() {}, removeRunDependency() {} },
    win: { indexedDB: {}, setTimeout, clearTimeout, navigator: {} },
    lock: { hold: () => Promise.resolve() },
    notice: () => {},
    words,
    state: { resultsKept: 0 },
  });
  s.open();
  await settle();
  assert.equal(text(FS.readFile(kResultsPath)), '1,2,3,4,5\r\n');
  // Written again within the same millisecond as loaded, in a folder too.
  FS.write(kResultsPath, '1,2,3,4,5\r\n6,100,10,0,0\r\n', 500);
  FS.write(kResultsDir + '/run/keys', '<RET>\n<RET>\n', 500);
  assert.equal(await s.keep(), true);
  assert.equal(text(idbfs.store.get(kResultsPath).contents), '1,2,3,4,5\r\n6,100,10,0,0\r\n');
  assert.equal(text(idbfs.store.get(kResultsDir + '/run/keys').contents), '<RET>\n<RET>\n');
  // Written back, then again in the same millisecond.
  FS.write(kResultsPath, '7,1,1,1,1\r\n', 900);
  assert.equal(await s.keep(), true);
  FS.write(kResultsPath, '7,1,1,1,1\r\n8,2,2,2,2\r\n', 900);
  assert.equal(await s.keep(), true);
  assert.equal(text(idbfs.store.get(kResultsPath).contents), '7,1,1,1,1\r\n8,2,2,2,2\r\n');
});

test('a database the browser closed is said to be lost until a write-back goes through', async () => {
  const t = await storage();
  t.FS.write(kResultsPath, '6,100,10,0,0\r\n', 1000);
  const first = t.idbfs.opened[0];
  first.fire('close');
  // Forgotten at once: the next write-back opens its own.
  assert.equal(t.idbfs.dbs[kResultsDir], undefined);
  t.idbfs.plan.push('refused', 'refused');
  assert.equal(await t.s.keep(), false);
  const lost = words.storageLost('QuotaExceededError');
  assert.deepEqual(t.notices, [lost, lost]);
  assert.equal(await t.s.keep(), true);
  t.idbfs.plan.push('refused', 'refused');
  t.FS.write(kResultsPath, '6,100,10,0,0\r\n7,1,1,1,1\r\n', 2000);
  assert.equal(await t.s.keep(), false);
  assert.deepEqual(t.notices.slice(2), ['', words.notStored('QuotaExceededError'), words.notStored('QuotaExceededError')]);
});
