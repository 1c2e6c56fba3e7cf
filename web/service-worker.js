// SPDX-License-Identifier: GPL-3.0-or-later
// The page's service worker: it keeps the page's files, so that the game
// plays without a network once the page has been visited. Each of them comes
// from the network while there is one (and is kept again, so the page is
// never older than its site), else from what was kept. Anything else (a
// replay given by the address) goes to the network as without the worker.
'use strict';

const KEPT = 'obrana-page';
const FILES = [
  'index.html',
  'page.js',
  'page_ui.js',
  'touch.js',
  'obrana.js',
  'obrana.wasm',
  'obrana.data',
  'obrana-sizes.json',
  'data/back/hra.ogg',
  'obrana.png',
  'obrana.webmanifest',
  'icons/obrana-64.png',
  'icons/obrana-128.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(KEPT)
      .then((kept) => kept.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

// The kept file a request asks for (the page by any of its addresses, with
// any options), or null.
function keptFile(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const file = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' && (file === '' || file === 'index.html')) return 'index.html';
  return FILES.includes(file) ? file : null;
}

self.addEventListener('fetch', (event) => {
  const file = keptFile(event.request);
  if (file === null) return;
  const key = new URL(file, self.registration.scope).href;
  event.respondWith(
    fetch(event.request).then(
      (response) => {
        if (response.ok && response.status === 200) {
          const copy = response.clone();
          event.waitUntil(caches.open(KEPT).then((kept) => kept.put(key, copy)));
        }
        return response;
      },
      (failed) => caches.match(key).then((kept) => kept || Promise.reject(failed)),
    ),
  );
});
