// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Loading the game's code, under Node, with an empty wasm module: the
// progress shown (a share, or the bytes so far where the length is not
// the body's), the slower way for a server that misnames the file, the
// compile the page began early, a failure said, and the offline copy.
import assert from 'node:assert/strict';
import path from 'node:path';
import test from 'node:test';
import { pathToFileURL } from 'node:url';
import { load, settle } from './site.mjs';

const { kWords } = await load('words.js');
const words = kWords.en;
// Of a build: its files carry its identity.
const { createLoading, kBuild } = await import(pathToFileURL(path.join(process.env.ESCORT_SITE, 'loading.js')).href + '?v=b1');

// The smallest module there is: its magic and version.
const kWasm = Uint8Array.from([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]);

// A response that comes in pieces of 4 bytes.
function response({ status = 200, type = 'application/wasm', length = kWasm.length, encoding = null } = {}) {
  const headers = { 'Content-Type': type };
  if (length !== null) headers['Content-Length'] = String(length);
  if (encoding) headers['Content-Encoding'] = encoding;
  const body = new ReadableStream({
    start(controller) {
      for (let i = 0; i < kWasm.length; i += 4) controller.enqueue(kWasm.slice(i, i + 4));
      controller.close();
    },
  });
  return new Response(status === 200 ? body : null, { status, headers });
}

function page(responses, { early } = {}) {
  const box = { said: [] };
  Object.defineProperty(box, 'textContent', { set: (t) => box.said.push(t), get: () => box.said.at(-1) });
  const fetched = [];
  const win = {
    document: { getElementById: (id) => (id === 'loading' ? box : null) },
    fetch: async (url, options) => {
      fetched.push([url, options.credentials]);
      return responses.shift();
    },
    escortWasm: early,
    navigator: {},
  };
  const loading = createLoading(win, words);
  let received = null;
  const start = () => {
    assert.deepEqual(loading.instantiate({}, (instance, module) => (received = { instance, module })), {});
  };
  return { box, fetched, win, loading, start, received: () => received };
}

// Compiling takes its own time on a busy machine: looked at every
// millisecond, for 20 s at most.
async function until(done) {
  const end = Date.now() + 20000;
  while (!done() && Date.now() < end) await new Promise((resolve) => setTimeout(resolve, 1));
}

test("the game's code loaded with its progress, then the message gone", async () => {
  const cases = [
    // the response, what the page shows while it comes
    [{}, [words.loading(0), words.loading(0), words.loading(50), words.loading(100)]],
    // Compressed: its length is not the body's.
    [{ encoding: 'gzip', length: 3 }, [words.loading(0), words.loadingBytes(0), words.loadingBytes(0), words.loadingBytes(0)]],
    [{ length: null }, [words.loading(0), words.loadingBytes(0), words.loadingBytes(0), words.loadingBytes(0)]],
    // More than it said: the bytes so far.
    [{ length: 4 }, [words.loading(0), words.loading(0), words.loading(100), words.loadingBytes(0)]],
  ];
  for (const [options, shown] of cases) {
    const name = JSON.stringify(options);
    const t = page([response(options)]);
    t.start();
    await until(() => t.received() && t.box.said.length > shown.length);
    assert.ok(t.received().instance instanceof WebAssembly.Instance, name);
    assert.ok(t.received().module instanceof WebAssembly.Module, name);
    assert.deepEqual(t.fetched, [[new URL('escort.wasm?v=b1', t.fetched[0][0]).href, 'same-origin']], name);
    assert.ok(t.fetched[0][0].endsWith('/escort.wasm?v=b1'), name);
    // Its progress while it comes, in any order with the end's blank.
    assert.deepEqual(t.box.said.filter((s) => s !== ''), shown, name);
    assert.equal(t.box.said.filter((s) => s === '').length, 1, name);
    assert.equal(t.box.hidden, true, name);
  }
});

test('a server that misnames the code: fetched again and compiled whole; one that fails is said', async () => {
  const t = page([response({ type: 'text/plain' }), response({ type: 'text/plain' })]);
  t.start();
  await until(() => t.received());
  assert.equal(t.fetched.length, 2);
  assert.equal(t.fetched[1][1], 'same-origin');
  assert.ok(t.received().instance instanceof WebAssembly.Instance);

  // A browser whose responses have no body to read as it comes: compiled whole.
  const whole = page([new Response(kWasm.slice(), { headers: { 'Content-Type': 'application/wasm' } })]);
  Object.defineProperty(whole.win, 'fetch', { value: async (url, options) => {
    whole.fetched.push([url, options.credentials]);
    const r = new Response(kWasm.slice());
    Object.defineProperty(r, 'body', { value: null });
    return r;
  } });
  whole.start();
  await until(() => whole.received() || whole.box.said.length > 1);
  assert.ok(whole.received() && whole.received().instance instanceof WebAssembly.Instance, JSON.stringify(whole.box.said));
  assert.equal(whole.fetched.length, 1);

  const failed = page([response({ status: 404 })]);
  failed.start();
  await until(() => failed.box.said.length > 1);
  assert.deepEqual(failed.box.said, [words.loading(0), words.loadFailed('HTTP 404')]);
  assert.equal(failed.received(), null);

  const gone = page([]);
  gone.win.fetch = () => Promise.reject(new TypeError('Failed to fetch'));
  gone.start();
  await until(() => gone.box.said.length > 1);
  assert.deepEqual(gone.box.said, [words.loading(0), words.loadFailed('Failed to fetch')]);
});

// The address the page fetches its code from.
async function codeUrl() {
  const t = page([response()]);
  t.start();
  await until(() => t.received());
  return t.fetched[0][0];
}

test("the compile the page began early is taken when it is this build's code, once", async () => {
  const module = await WebAssembly.compile(kWasm);
  const href = await codeUrl();
  const early = (url) => ({ url, response: Promise.resolve(response()), module: Promise.resolve(module) });
  const t = page([]);
  t.win.escortWasm = early(href);
  t.start();
  await until(() => t.received() && t.box.said.length > 4);
  assert.equal(t.fetched.length, 0);
  assert.equal(t.received().module, module);
  assert.equal(t.win.escortWasm, undefined);
  // Its progress from its own response.
  assert.ok(t.box.said.includes(words.loading(100)), JSON.stringify(t.box.said));
  // Another build's, or one that failed: fetched.
  const others = [() => early('https://example.org/escort.wasm?v=old'), () => ({ ...early(href), module: Promise.reject(new Error('x')) })];
  for (const other of others) {
    const u = page([response()]);
    u.win.escortWasm = other();
    u.start();
    await until(() => u.received());
    assert.equal(u.fetched.length, 1);
  }
});

test("a build's page keeps its files for offline play where it may", async () => {
  assert.equal(kBuild, 'b1');
  const cases = [
    // a service worker, a secure page, what registering does, registered, error
    [false, true, null, false, null],
    [true, false, null, false, null],
    [true, true, () => Promise.resolve(), true, null],
    [true, true, () => Promise.reject(new Error('SecurityError')), false, 'SecurityError'],
  ];
  for (const [worker, secure, register, registered, error] of cases) {
    const t = page([]);
    const asked = [];
    if (worker) t.win.navigator.serviceWorker = { register: (...a) => (asked.push(a), register()) };
    t.win.isSecureContext = secure;
    t.loading.keepForOffline();
    await settle();
    assert.deepEqual(t.loading.offline, { registered, error });
    assert.deepEqual(asked, register ? [['sw.js', { scope: './' }]] : []);
  }
  // A page of no build (its files named without one) keeps nothing.
  const unnamed = await load('loading.js');
  assert.equal(unnamed.kBuild, '');
  const t = page([]);
  let asked = 0;
  t.win.navigator.serviceWorker = { register: () => (asked += 1, Promise.resolve()) };
  t.win.isSecureContext = true;
  unnamed.createLoading(t.win, words).keepForOffline();
  assert.equal(asked, 0);
});
