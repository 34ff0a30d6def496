// playnest's service worker: one cache per build, named by the build's content
// hash, so a page is only ever served files of one version.
//
// Plan: installing a version downloads its list (offline.json, checked
// against the hash written below) and the files the hub's first frame needs,
// each checked against its own hash, into a fresh cache. Any failure throws
// that cache away and the install fails: the version before stays whole and
// in charge. Activating deletes every other version's cache. A running page
// never changes version under its feet: the new worker waits until the page
// asks it to take over before its program starts (pwa.js), or until the old
// pages are gone. Saved data lives in IndexedDB, which no cache touches.
const VERSION = "@VERSION@";
const LIST_SHA256 = "@LIST_SHA256@";
const CACHE = "playnest-" + VERSION;
const PREFIX = "playnest-";
// How many downloads run at once while the rest of the set is cached.
const PARALLEL = 4;

let listPromise = null;
let installing = false;

// Whether this worker is the version in charge (or the one installing).
function inCharge() {
  const me = self.serviceWorker;
  return installing || !me || self.registration.active === me;
}

// This version's cache to write to; null once this version is no longer in
// charge or its cache is gone. Reading goes through caches.match with the
// cache's name, which never makes a cache: a worker that lost its place must
// not bring its version back (a late request of an old page would revive it).
async function ownCache(create = false) {
  if (create) return caches.open(CACHE);
  if (!inCharge() || !(await caches.has(CACHE))) return null;
  return caches.open(CACHE);
}

function cached(request) {
  return caches.match(request, { cacheName: CACHE });
}

async function dropOtherVersions() {
  for (const name of await caches.keys()) if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
}

function scopeUrl(path) {
  return new URL(path, self.registration.scope).href;
}

async function sha256(buffer) {
  const digest = await crypto.subtle.digest("SHA-256", buffer);
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
}

// The response of `path` from the network, only when its bytes are the ones
// the list names (a cut or changed download is refused, never cached).
async function fetchChecked(path, expected) {
  // Revalidated, not re-sent: a file the page has just fetched costs a 304.
  const response = await fetch(scopeUrl(path), { cache: "no-cache" });
  if (!response.ok) throw new Error(path + ": HTTP " + response.status);
  const bytes = await response.clone().arrayBuffer();
  if (bytes.byteLength !== expected.size || (await sha256(bytes)) !== expected.sha256)
    throw new Error(path + ": not the file of version " + VERSION);
  const headers = new Headers(response.headers);
  headers.delete("content-encoding");
  headers.set("content-length", String(bytes.byteLength));
  return new Response(bytes, { status: 200, headers });
}

async function loadList() {
  const known = await cached(scopeUrl("offline.json"));
  if (known) return known.json();
  const response = await fetch(scopeUrl("offline.json"), { cache: "no-store" });
  if (!response.ok) throw new Error("offline.json: HTTP " + response.status);
  const bytes = await response.arrayBuffer();
  if ((await sha256(bytes)) !== LIST_SHA256) throw new Error("offline.json is not the list of version " + VERSION);
  const list = JSON.parse(new TextDecoder().decode(bytes));
  const cache = await ownCache(installing);
  if (cache) await cache.put(scopeUrl("offline.json"), new Response(bytes, { headers: { "content-type": "application/json" } }));
  return list;
}

function list() {
  if (!listPromise) listPromise = loadList().catch((e) => ((listPromise = null), Promise.reject(e)));
  return listPromise;
}

async function cacheAll(paths, files) {
  const cache = await ownCache(installing);
  if (!cache) return ["version " + VERSION + " was replaced"];
  const queue = paths.slice();
  const failures = [];
  async function worker() {
    for (let path; (path = queue.shift()) !== undefined; ) {
      if (await cache.match(scopeUrl(path))) continue;
      try {
        await cache.put(scopeUrl(path), await fetchChecked(path, files[path]));
      } catch (e) {
        failures.push(String(e.message || e));
      }
    }
  }
  await Promise.all(Array.from({ length: PARALLEL }, worker));
  return failures;
}

self.addEventListener("install", (event) => {
  installing = true;
  event.waitUntil(
    (async () => {
      try {
        const l = await list();
        const failures = await cacheAll(l.core, l.files);
        if (failures.length) throw new Error(failures.join("; "));
      } catch (e) {
        await caches.delete(CACHE);
        listPromise = null;
        throw e;
      } finally {
        installing = false;
      }
    })(),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      await dropOtherVersions();
      await self.clients.claim();
    })(),
  );
});

async function tell(message) {
  for (const client of await self.clients.matchAll({ includeUncontrolled: true })) client.postMessage(message);
}

self.addEventListener("message", (event) => {
  const kind = event.data && event.data.type;
  if (kind === "take-over") {
    self.skipWaiting();
  } else if (kind === "cache-everything") {
    event.waitUntil(
      (async () => {
        // A newer version on its way caches its own set; this one would only
        // hold up its taking over.
        if (!inCharge() || self.registration.installing || self.registration.waiting) return;
        // Nothing newer on its way: any other version's cache is a leftover.
        await dropOtherVersions();
        const l = await list();
        const all = Object.keys(l.files);
        const cache = await ownCache();
        const held = cache ? (await cache.keys()).length : 0;
        const failures = held > all.length ? [] : await cacheAll(all, l.files);
        await tell({ type: "cached-everything", version: VERSION, files: all.length, failures: failures.length });
      })(),
    );
  }
});

function unavailable(path, why) {
  return new Response(JSON.stringify({ path, why }), {
    status: 503,
    headers: { "content-type": "application/json", "x-playnest-unavailable": why },
  });
}

async function respond(request) {
  if (request.mode === "navigate") {
    // The page of the version in charge, so program and files always match.
    const page = await cached(scopeUrl("index.html"));
    if (page) return page;
    try {
      return await fetch(request);
    } catch (e) {
      return unavailable("index.html", "offline");
    }
  }
  const hit = await cached(request);
  if (hit) return hit;
  const path = decodeURIComponent(new URL(request.url).pathname.slice(new URL(self.registration.scope).pathname.length));
  const l = await list().catch(() => null);
  const expected = l ? l.files[path] : undefined;
  if (!expected) {
    try {
      return await fetch(request);
    } catch (e) {
      return unavailable(path, "offline");
    }
  }
  try {
    const response = await fetchChecked(path, expected);
    const cache = await ownCache();
    if (cache) await cache.put(scopeUrl(path), response.clone());
    return response;
  } catch (e) {
    // No network, or the server already holds another version's file.
    return unavailable(path, e instanceof TypeError ? "offline" : "changed");
  }
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith(respond(request));
});
