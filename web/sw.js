// Keeps the game's files for starts without the network. Cache first: after the first visit
// the game starts from here; a new build has a new name below, so the browser installs it and
// the next start uses it.
const CACHE = "swarm-arena-@BUILD@";
const FILES = [
  "./",
  "index.html",
  "swarm-arena.js",
  "swarm-arena.wasm",
  "swarm-arena.data",
  "manifest.webmanifest",
  "texts/zh.json",
  "texts/en.json",
  "icons/icon-192.png",
  "icons/icon-512.png",
];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names
        .filter((name) => name.startsWith("swarm-arena-") && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  // The page's own parameters (?matchSeconds=...) do not make another file.
  event.respondWith(caches.match(event.request, { ignoreSearch: true, cacheName: CACHE })
    .then((hit) => hit || fetch(event.request)));
});
