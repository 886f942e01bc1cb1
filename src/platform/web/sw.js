// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The service worker: keeps this build's files so that the page starts and
// plays with the network off. The build writes its identity and its files
// in place of the two marks below (site.cmake); each build keeps its files
// under a name of its own and drops the others' once it takes over.
'use strict';

const kBuild = '@ESCORT_SITE_BUILD@';
const kFiles = [@ESCORT_SITE_FILES@];
const kCache = 'escort-' + kBuild;
// A network that does not answer in this long counts as none.
const kNetworkWaitMs = 4000;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(kCache)
      // Past the browser's own cache: the files as the server has them now.
      .then((cache) => cache.addAll(kFiles.map((file) => new Request(file, { cache: 'reload' }))))
      // A page names its build's files (escort.js?v=…), so taking over at
      // once mixes nothing: a page of an older build still open finds its
      // files on the network.
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names.filter((name) => name.startsWith('escort-') && name !== kCache).map((name) => caches.delete(name)),
        ),
      )
      .then(() => self.clients.claim()),
  );
});

function fromNetwork(request) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no answer')), kNetworkWaitMs);
    fetch(request).then(
      (response) => {
        clearTimeout(timer);
        resolve(response);
      },
      (error) => {
        clearTimeout(timer);
        reject(error);
      },
    );
  });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  if (request.mode === 'navigate') {
    // The page from the network when there is one, so that a new build
    // starts on the first visit after it; this build's page without, or
    // when the server answers with a failure.
    const kept = () => caches.open(kCache).then((cache) => cache.match('index.html'));
    event.respondWith(
      fromNetwork(request).then(
        (response) => (response.ok ? response : kept().then((page) => page || response)),
        () => kept().then((page) => page || Response.error()),
      ),
    );
    return;
  }
  event.respondWith(
    caches
      .open(kCache)
      .then((cache) => cache.match(request))
      .then((kept) => kept || fetch(request)),
  );
});
