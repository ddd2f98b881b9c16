// The site's service worker: it keeps every file of the site in a cache of
// this version, so that after one visit the page opens offline, and a new
// version of the site replaces the cache at the next visit. The build fills
// in the version (a hash of the site's files) and the list of files.
"use strict";
const kVersion = "@PELMORA_SITE_VERSION@";
const kFiles = [@PELMORA_SITE_FILES@];
const kCachePrefix = "pelmora-site-";
const kCache = kCachePrefix + kVersion;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(kCachePrefix) && n !== kCache)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The site's own files from the cache, anything else from the network.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((cached) => cached || fetch(event.request)));
});
