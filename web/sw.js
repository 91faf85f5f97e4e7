// The page's service worker (build-web/busgame-sw.js): keeps this build's page, script,
// WebAssembly, data, manifest and icons in one cache named after the build, so the game starts
// with no network after one visit. A new build is a new worker (its version differs): it fetches
// the new files, takes over and deletes the caches of older builds. The saves are IndexedDB's,
// which this never touches.
'use strict';
const kVersion = '@BUILD_VERSION@';
const kCache = 'busgame-' + kVersion;
const kFiles = [
    'busgame.html',
    'busgame.js',
    'busgame.wasm',
    'busgame.data',
    'busgame.webmanifest',
    'busgame-192.png',
    'busgame-512.png',
];

// Each file revalidated against the server (an unchanged file costs a request, not a download).
self.addEventListener('install', (event) => {
    event.waitUntil(
        caches.open(kCache)
            .then((cache) => cache.addAll(kFiles.map((f) => new Request(f, {cache: 'no-cache'}))))
            .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches.keys()
            .then(
                (names) => Promise.all(names.filter((n) => n.startsWith('busgame-') && n !== kCache)
                                           .map((n) => caches.delete(n))))
            .then(() => self.clients.claim()));
});

// The build's files come from the cache, whatever the address's options (?scene=...); anything
// else goes to the network.
self.addEventListener('fetch', (event) => {
    const request = event.request;
    const url = new URL(request.url);
    const scope = new URL(self.registration.scope);
    if (request.method !== 'GET' || url.origin !== scope.origin ||
        !url.pathname.startsWith(scope.pathname))
        return;
    const name = url.pathname.slice(scope.pathname.length);
    if (!kFiles.includes(name)) return;
    event.respondWith(caches.open(kCache)
                          .then((cache) => cache.match(name))
                          .then((hit) => hit || fetch(request)));
});
