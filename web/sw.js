// The game's service worker: it keeps one whole build of the game in the browser's cache, so that
// the game starts without a network (a train, a plane) and a visit downloads nothing it already has.
//
// The build writes the list below: every file the game starts with and the first 16 hexadecimal
// digits of its SHA-256. The page asks for gravik.js, gravik.wasm and gravik.data with ?v=<hash>.
//  - install: every file of this build is fetched and checked against its hash; one that fails
//    fails the install, and the build before it stays in charge (a half-downloaded build never
//    runs). The new worker then takes over at once.
//  - activate: caches of builds older than the one before are deleted. The one before stays, so a
//    page of the previous build that is still loading finds its own files.
//  - fetch: the page (any query) comes from the current build's cache, then from the network;
//    versioned files from whichever cache holds that exact version, then from the network (where
//    the page checks them against their hash: see index.html).
"use strict";

const VERSION = /*GRAVIK_VERSION*/null;
const FILES = /*GRAVIK_FILES*/null;
const PREFIX = "gravik-";
const CACHE = PREFIX + VERSION;
// The cache of the build this one replaced, kept for pages still running it.
const PREVIOUS = "gravik-previous";

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

// The URL a file of this build is cached under: the page's own without a query, the others with
// their version.
function keyOf(name) {
  const url = new URL(name, self.registration.scope);
  if (name !== "index.html") url.search = "?v=" + FILES[name];
  return url.href;
}

async function fetchChecked(name) {
  // Past the browser's HTTP cache: what is stored must be what the server has now.
  const response = await fetch(new URL(name, self.registration.scope).href + "?v=" + FILES[name], { cache: "no-store" });
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const body = await response.arrayBuffer();
  const got = hex(await crypto.subtle.digest("SHA-256", body)).slice(0, 16);
  if (got !== FILES[name]) throw new Error(`${name}: its content does not match this build (${got}, not ${FILES[name]})`);
  const headers = new Headers(response.headers);
  // The body is stored as received, uncompressed.
  headers.delete("Content-Encoding");
  headers.set("Content-Length", String(body.byteLength));
  return new Response(body, { status: 200, statusText: "OK", headers });
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const fetched = await Promise.all(Object.keys(FILES).map(async (name) => [name, await fetchChecked(name)]));
      // Only a complete, checked build is written; a cache left half-written by a crash is deleted
      // below before anything is read from it.
      await caches.delete(CACHE);
      const cache = await caches.open(CACHE + "-incomplete");
      for (const [name, response] of fetched) await cache.put(keyOf(name), response);
      await cache.put(new URL("gravik-complete", self.registration.scope).href, new Response(VERSION));
      // Renamed by copying: the Cache API has no rename.
      const done = await caches.open(CACHE);
      for (const request of await cache.keys()) await done.put(request, await cache.match(request));
      await caches.delete(CACHE + "-incomplete");
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      const names = (await caches.keys()).filter((n) => n.startsWith(PREFIX));
      // The build that was in charge until now becomes the previous one; older ones go.
      const keep = new Set([CACHE]);
      const older = names.filter((n) => n !== CACHE && n !== PREVIOUS && !n.endsWith("-incomplete"));
      if (older.length) {
        await caches.delete(PREVIOUS);
        const previous = await caches.open(PREVIOUS);
        const last = await caches.open(older[older.length - 1]);
        for (const request of await last.keys()) await previous.put(request, await last.match(request));
      }
      keep.add(PREVIOUS);
      for (const name of names) if (!keep.has(name)) await caches.delete(name);
      await self.clients.claim();
    })(),
  );
});

async function complete(cacheName) {
  const cache = await caches.open(cacheName);
  return (await cache.match(new URL("gravik-complete", self.registration.scope).href)) ? cache : null;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || "index.html";
  if (request.mode === "navigate" || name === "index.html") {
    event.respondWith(
      (async () => {
        const cache = await complete(CACHE);
        const cached = cache && (await cache.match(keyOf("index.html")));
        return cached || fetch(request);
      })(),
    );
    return;
  }
  if (!(name in FILES) || !url.searchParams.has("v")) return;
  // A stored file is exactly the version asked for, whichever build's cache holds it.
  event.respondWith(caches.match(url.href).then((cached) => cached || fetch(request)));
});
