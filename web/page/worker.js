// Keeps every file of the site the page plays with under a version taken from their contents,
// so that a visit after the first needs no network. A new version installs in the background into a cache of
// its own and then replaces the old one: a page in play loaded all it needs when it started,
// so the next launch is the first to run the new version. The stored keys and photos live in
// IndexedDB, which no version touches.
//
// Every file is checked against this version's list (its size and SHA-256) before it is
// stored and again before it is used: a version is taken whole or not at all (a server
// halfway through a deploy, a cut answer), and a copy spoiled since is dropped and fetched
// again from the network.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'station-' + VERSION;
// The page registers the worker with the density of the pictures it plays with
// (worker.js?density=2): of the files of one set of pictures, only that set's are kept.
const DENSITY = Number(new URL(self.location).searchParams.get('density') || 1);
const KEPT = Object.keys(FILES).filter((name) => !FILES[name].density ||
                                                 FILES[name].density === DENSITY);

async function sha256(bytes) {
  const sum = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(sum, (b) => b.toString(16).padStart(2, '0')).join('');
}

// The bytes of `response` if they are the listed file `name`, else null. A .gz file may
// come inflated, from a server that sent it gzip-encoded.
async function whole(name, response) {
  if (!response || !response.ok) return null;
  const bytes = await response.arrayBuffer();
  const listed = FILES[name];
  const forms = [listed, listed.inflated].filter((f) => f && f.size === bytes.byteLength);
  if (forms.length === 0) return null;
  const sum = await sha256(bytes);
  return forms.some((f) => f.sha256 === sum) ? bytes : null;
}

// A checked file's answer says so ("station-checked: VERSION"): the page need not check it
// again.
function answer(bytes, from) {
  const headers = new Headers(from.headers);
  headers.set('station-checked', VERSION);
  return new Response(bytes, { status: from.status, statusText: from.statusText, headers });
}

// The listed file from the network, past the browser's own cache when `past` (its copy may
// be the bad one); null unless it is whole.
async function fetched(name, past) {
  const response = await fetch(new Request(name, { cache: past ? 'reload' : 'no-cache' }));
  const bytes = await whole(name, response.clone());
  return bytes ? answer(bytes, response) : null;
}

// The whole version or nothing: every file checked (a whole copy already kept is kept) before
// the cache is even made.
async function takeVersion() {
  const cache = await caches.has(CACHE) && await caches.open(CACHE);
  const got = await Promise.all(KEPT.map(async (name) => {
    const kept = cache && await cache.match(name);
    if (kept && await whole(name, kept.clone())) return null;
    const response = await fetched(name, false) || await fetched(name, true);
    if (!response) throw new Error(name + ' is not the file of version ' + VERSION);
    return [name, response];
  }));
  const into = await caches.open(CACHE);
  await Promise.all(got.filter((g) => g).map(([name, response]) => into.put(name, response)));
}

self.addEventListener('install', (event) => {
  event.waitUntil(takeVersion().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('station-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The file of the site a request asks for: the page under any query (its options) is the one
// page; null for what is not on the list.
function listedName(request) {
  if (request.mode === 'navigate') return 'index.html';
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : null;
}

// The kept copy if it is whole (a spoiled one is dropped), else the network's, kept if whole.
// A request made with cache 'reload' (the page's retry) goes to the network first, and takes
// the kept copy only when the network cannot answer. An answer that is not this version's
// file is passed on unkept: the page sees that it does not match its list.
async function serve(name, request) {
  const cache = await caches.open(CACHE);
  const keptCopy = async () => {
    const kept = await cache.match(name);
    if (!kept) return null;
    const bytes = await whole(name, kept.clone());
    if (bytes) return answer(bytes, kept);
    await cache.delete(name);
    return null;
  };
  const fresh = request.cache === 'reload';
  if (!fresh) {
    const kept = await keptCopy();
    if (kept) return kept;
  }
  let response;
  try {
    response = await fetch(new Request(name, { cache: 'reload' }));
  } catch (offline) {
    const kept = fresh && await keptCopy();
    if (kept) return kept;
    throw offline;
  }
  const bytes = await whole(name, response.clone());
  if (!bytes) return response;
  await cache.put(name, answer(bytes, response));
  return answer(bytes, response);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const name = listedName(request);
  if (name) event.respondWith(serve(name, request));
});
