// The page's service worker: once the page has loaded, it plays with no
// network. packaging/web/service_worker.py fills in the cache's name (a hash of
// the files) and the files with their hashes.
'use strict';

const cacheName = '{{{ CACHE }}}';
// [URL relative to this worker, its SHA-256 as Subresource Integrity]
const files = '{{{ FILES }}}';

// The page is asked for as "./" as often as "index.html": both are kept.
function urlsOf(name) {
  return name === 'index.html' ? ['./', 'index.html'] : [name];
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // All or nothing: a file that differs from its hash (a host half-way
    // through an upload, a dropped connection) rejects, and the install fails
    // before the new cache is made.
    const responses = await Promise.all(files.map(async ([name, integrity]) => {
      const response = await fetch(new Request(name, {cache: 'no-cache', integrity}));
      if (!response.ok)
        throw new Error(`${name}: ${response.status}`);
      return [name, response];
    }));
    const cache = await caches.open(cacheName);
    for (const [name, response] of responses) {
      for (const url of urlsOf(name))
        await cache.put(url, response.clone());
    }
    // The page holds its whole game once loaded: an open page of the old build
    // keeps running as it is, and the next load is the new build's.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('slidix-') && name !== cacheName)
        await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The kept files come from the cache; anything else from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET')
    return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = await cache.match(event.request, {ignoreSearch: true});
    return kept || fetch(event.request);
  })());
});
