// Keeps the game's files so a visited game starts again without the network. The version is
// written in by scripts/web.sh; a new one drops the files of the old.
const VERSION = "@VERSION@";
const FILES = ["./", "index.html", "page.js", "kestrune.js", "kestrune.wasm", "kestrune.data",
               "rest.json", "rest.data",
               "manifest.webmanifest", "icons/64.png", "icons/128.png", "icons/256.png",
               "icons/512.png"];

self.addEventListener("install", event => {
  event.waitUntil(caches.open(VERSION).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(key => key !== VERSION).map(key => caches.delete(key))))
    .then(() => self.clients.claim()));
});

// The game's own files from the cache first; anything else (the cross-promotion server) from
// the network as the game asked for it.
self.addEventListener("fetch", event => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith(caches.open(VERSION).then(cache =>
    cache.match(event.request, {ignoreSearch: true}).then(hit => hit || fetch(event.request))));
});
