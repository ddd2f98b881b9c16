// The site's service worker: it keeps every file of the site in a cache of
// this version, so that after one visit the page opens offline, and a new
// version of the site replaces the cache at the next visit. The build fills
// in the version (a hash of the site's files) and the list of files, each
// with the SHA-256 of its content.
"use strict";
const kVersion = "@PELMORA_SITE_VERSION@";
const kFiles = [@PELMORA_SITE_FILES@];
const kCachePrefix = "pelmora-site-";
const kCache = kCachePrefix + kVersion;
// The exercises, which a teacher may edit on the server without a new
// build: from the network when it answers within this time, else from the
// cache.
const kExercises = new URL("exercises/", self.registration.scope).href;
const kNetworkMilliseconds = 2500;

// A file is cached under its address with the hash of the content it
// holds as the query ("pelmora.css?sha256=..."), so that the next version
// can tell which files it may take over; requests are matched without
// their query.
function cacheKey(name, hash) {
  const url = new URL(name, self.registration.scope);
  url.search = hash ? `sha256=${hash}` : "";
  return url.href;
}

async function sha256(response) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", await response.arrayBuffer()));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// The caches of the earlier versions, by the keys they hold.
async function earlierEntries() {
  const entries = new Map();
  for (const name of await caches.keys()) {
    if (!name.startsWith(kCachePrefix) || name === kCache) continue;
    const cache = await caches.open(name);
    for (const request of await cache.keys()) entries.set(request.url, cache);
  }
  return entries;
}

// A file that an earlier version's cache holds with the same content is
// copied from there; any other is fetched from the server, past the
// browser's HTTP cache, which a server that sends only Last-Modified leaves
// counting the old file as fresh. A fetched file whose content is not the
// listed one (a site caught while it is copied onto the server) is kept
// without its hash, so that the next version fetches it again.
async function fillCache() {
  const cache = await caches.open(kCache);
  const earlier = await earlierEntries();
  await Promise.all(kFiles.map(async ([name, hash]) => {
    const key = cacheKey(name, hash);
    const kept = earlier.has(key) ? await earlier.get(key).match(key) : undefined;
    if (kept) return cache.put(key, kept);
    const response = await fetch(new Request(cacheKey(name, null), { cache: "reload" }));
    if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
    const same = (await sha256(response.clone())) === hash;
    return cache.put(cacheKey(name, same ? hash : null), response);
  }));
}

self.addEventListener("install", (event) => {
  // A version that could not fetch every file leaves no cache behind; the
  // one before stays, and the browser tries again at the next visit.
  event.waitUntil(fillCache()
    .catch(async (error) => {
      await caches.delete(kCache);
      throw error;
    })
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(kCachePrefix) && n !== kCache)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// An exercise from the server, revalidated there (it may have been edited
// since), and kept for offline use; from the cache when the server does not
// answer in time or not at all; from the server, however late, when the
// cache has none.
function answerExercise(event) {
  const request = event.request;
  // By its address and options: a navigation's own request cannot be copied
  // with another cache mode in every browser.
  const network = fetch(request.url, { cache: "no-cache", credentials: request.credentials,
    redirect: request.redirect })
    .then((response) => ({ response, copy: response.ok ? response.clone() : null }));
  event.waitUntil(network.then(async ({ copy }) => {
    // Not into a cache that a newer version has deleted.
    if (!copy || !(await caches.has(kCache))) return;
    const cache = await caches.open(kCache);
    const url = new URL(request.url);
    url.search = "";
    await cache.delete(url.href, { ignoreSearch: true });
    await cache.put(url.href, copy);
  }).catch(() => {}));
  const late = new Promise((resolve) => { setTimeout(resolve, kNetworkMilliseconds, null); });
  return Promise.race([network.then(({ response }) => response, () => null), late]).then(async (answer) => {
    if (answer) return answer;
    const cached = await caches.match(request, { cacheName: kCache, ignoreSearch: true });
    return cached || network.then(({ response }) => response);
  });
}

// The site's own files from the cache, the exercises from the network
// first, anything else from the network. The cache is looked up by its
// name, which does not make it again once a newer version has deleted it
// (a page of this version may still ask for a font).
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  if (event.request.url.startsWith(kExercises)) {
    event.respondWith(answerExercise(event));
    return;
  }
  event.respondWith(caches.match(event.request, { cacheName: kCache, ignoreSearch: true })
    .then((cached) => cached || fetch(event.request)));
});
