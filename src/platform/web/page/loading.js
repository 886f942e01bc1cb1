// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// Loading the game's code (escort.wasm) with its progress on the page, and
// the service worker that keeps the page's files for playing offline
// (sw.js). A page opened as a file loads no module: index.html says why.

// The build names its files with its identity (loading.js?v=…), so a page
// never runs one build's script with another's code.
const kVersion = new URL(import.meta.url).search;
export const kBuild = new URLSearchParams(kVersion).get('v') || '';

export function createLoading(win, words) {
  const box = win.document.getElementById('loading');

  function say(text) {
    box.textContent = text;
    box.hidden = !text;
  }

  function progress(loaded, total) {
    if (total > 0 && loaded <= total) say(words.loading(Math.floor((loaded * 100) / total)));
    else say(words.loadingBytes(Math.floor(loaded / 1024)));
  }

  // Counts a copy of the response's body as it arrives; the browser
  // compiles the response itself as it comes (and may keep what it
  // compiled). Its length is the length of what came over the network,
  // which for a compressed response is not the length of the body: then
  // only the bytes so far are shown.
  function showProgress(response) {
    const compressed = !!response.headers.get('Content-Encoding');
    const total = compressed ? 0 : Number(response.headers.get('Content-Length')) || 0;
    const reader = response.body.getReader();
    let loaded = 0;
    progress(0, total);
    const next = () =>
      reader.read().then(({ done, value }) => {
        if (done) return;
        loaded += value.length;
        progress(loaded, total);
        return next();
      });
    next().catch(() => {});
  }

  // The compile index.html began while the modules came: { instance,
  // module }, or null when there was none or it failed.
  function fromEarlyCompile(url, imports) {
    const early = win.escortWasm;
    win.escortWasm = undefined;
    if (!early || early.url !== url) return Promise.resolve(null);
    early.response.then((response) => response.ok && response.body && showProgress(response), () => {});
    return early.module
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => ({ instance, module })))
      .catch(() => null);
  }

  // Module.instantiateWasm: fetches and compiles escort.wasm while showing
  // how much has come, then hands the instance to the runtime.
  function instantiate(imports, receive) {
    const url = new URL('escort.wasm' + kVersion, import.meta.url).href;
    say(words.loading(0));
    fromEarlyCompile(url, imports)
      .then((early) => early || fetchAndCompile(url, imports))
      .then((result) => {
        say('');
        receive(result.instance, result.module);
      })
      .catch((error) => {
        say(words.loadFailed((error && (error.message || error.name)) || String(error)));
      });
    return {};
  }

  function fetchAndCompile(url, imports) {
    return win
      .fetch(url, { credentials: 'same-origin' })
      .then((response) => {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        if (response.body && WebAssembly.instantiateStreaming) {
          showProgress(response.clone());
          // A server that does not call it application/wasm gets the
          // slower way.
          return WebAssembly.instantiateStreaming(response, imports).catch(() =>
            win
              .fetch(url, { credentials: 'same-origin' })
              .then((again) => again.arrayBuffer())
              .then((bytes) => WebAssembly.instantiate(bytes, imports)),
          );
        }
        return response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
      });
  }

  // The service worker keeps this build's files, so the page starts with the
  // network off; it needs a page served over https or from this machine.
  // The page calls this once the first picture shows: its install fetches
  // every file again, which would slow the first start.
  const offline = { registered: false, error: null };
  function keepForOffline() {
    const nav = win.navigator;
    if (!('serviceWorker' in nav) || !win.isSecureContext || !kBuild) return;
    nav.serviceWorker
      .register('sw.js', { scope: './' })
      .then(() => {
        offline.registered = true;
      })
      .catch((error) => {
        offline.error = String((error && error.message) || error);
      });
  }

  return { instantiate, keepForOffline, offline };
}
