// Keeps every file of the site under a version taken from their contents, so that a visit
// after the first needs no network. A new version installs in the background into a cache of
// its own and then replaces the old one: a page in play loaded all it needs when it started,
// so the next launch is the first to run the new version. The stored keys and photos live in
// IndexedDB, which no version touches.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'station-' + VERSION;

self.addEventListener('install', (event) => {
  // Checked against the server, so that a file the browser's cache kept from an earlier
  // version is not taken into this one.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((name) => new Request(name, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('station-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page under any query (its options) is the one page.
  const wanted = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(wanted, { ignoreSearch: request.mode === 'navigate' }))
    .then((kept) => kept || fetch(request)));
});
