// The page's side of playnest's offline site: registers the service worker,
// lets a waiting new version take over before the program starts (never
// while it runs), fetches each scene's files before the scene opens with a
// friendly loading picture, and caches the whole set once the hub shows.
//
// window.playnestPwa:
//   start(run)          runs `run` once the version in charge is settled
//   list                Promise of offline.json (files, scene lists), or null
//   setFileSink(fn)     fn(path, Uint8Array) receives every fetched file (the program's file system)
//   ensureScene(name)   Promise of {ok: true} or {ok: false, reason: "offline" | "changed" | ...}
//   hubShown()          the first hub frame is on screen: deliver the other scenes' files in the
//                       background, cache everything, ask to keep storage
//   persisted           Promise of navigator.storage.persist()'s answer (after hubShown)
(function () {
  "use strict";

  const TEXT = {
    loading: "Getting it ready\u2026",
    offline: "This game has not come to this tablet yet. It will be here after the next time you are online.",
    changed: "playnest has been updated. It starts again with everything new.",
    ok: "OK",
  };
  // Bounds on every wait: a worker that never answers leaves the page as it is.
  const TAKE_OVER_MS = 4000;
  // Requests at once: a scene lists up to a few hundred files, and a phone's
  // browser refuses requests when that many wait together.
  const SCENE_LANES = 6;
  const BACKGROUND_LANES = 4;

  const pwa = {};
  const delivered = new Set();
  let sink = null;
  let hubDone = false;

  function log(line) {
    console.log("playnest offline: " + line);
  }

  function withTimeout(promise, ms, fallback) {
    return Promise.race([promise, new Promise((resolve) => setTimeout(() => resolve(fallback), ms))]);
  }

  async function register() {
    try {
      return await navigator.serviceWorker.register("sw.js", { scope: "./" });
    } catch (e) {
      log("no service worker (" + e.message + "); playing online only");
      return null;
    }
  }

  // A first visit registers the worker only once the hub shows, so nothing
  // competes with the first frame's downloads; a later one at once, so the
  // browser looks for a new version on every visit.
  async function settleVersion() {
    if (!("serviceWorker" in navigator) || !navigator.serviceWorker.controller) return;
    // The registration as it stands, before registering again: a new
    // registration job would queue the waiting version's taking over behind it.
    const registration = await navigator.serviceWorker.getRegistration();
    const waiting = registration && registration.waiting;
    if (waiting && !sessionStorage.getItem("playnest-took-over")) {
      // A new version finished downloading on an earlier visit: it takes
      // charge now, before anything of the old program runs.
      sessionStorage.setItem("playnest-took-over", "1");
      const changed = new Promise((resolve) =>
        navigator.serviceWorker.addEventListener("controllerchange", () => resolve(true), { once: true }),
      );
      // Chromium lets a waiting version take over only once the page loaded.
      if (document.readyState !== "complete")
        await withTimeout(new Promise((resolve) => addEventListener("load", resolve, { once: true })), TAKE_OVER_MS, null);
      waiting.postMessage({ type: "take-over" });
      if (await withTimeout(changed, TAKE_OVER_MS, false)) {
        location.reload();
        return new Promise(() => {});
      }
      log("the new version did not take over; playing the one in charge");
    }
    sessionStorage.removeItem("playnest-took-over");
    // Looks for a newer version for the next visit.
    register();
  }

  function overlay() {
    let el = document.getElementById("playnest-wait");
    if (el) return el;
    el = document.createElement("div");
    el.id = "playnest-wait";
    el.setAttribute("role", "status");
    el.innerHTML =
      '<div class="card"><img src="icons/icon-192.png" alt=""><p class="text"></p>' +
      '<button type="button" class="ok" hidden></button></div>';
    const style = document.createElement("style");
    style.textContent =
      "#playnest-wait{position:fixed;inset:0;display:flex;align-items:center;justify-content:center;" +
      "background:rgba(255,244,224,.92);z-index:10;font:bold 4vmin sans-serif;color:#2B2D42;text-align:center}" +
      "#playnest-wait .card{max-width:70vmin}#playnest-wait img{width:30vmin;height:30vmin;" +
      "animation:playnest-bob 1.2s ease-in-out infinite alternate}" +
      "@keyframes playnest-bob{from{transform:translateY(0)}to{transform:translateY(-4vmin)}}" +
      "#playnest-wait .ok{font:inherit;min-width:24vmin;min-height:14vmin;border:0;border-radius:7vmin;" +
      "background:#06D6A0;color:#fff;margin-top:3vmin}";
    el.appendChild(style);
    document.body.appendChild(el);
    return el;
  }

  function showWaiting() {
    const el = overlay();
    el.querySelector(".text").textContent = TEXT.loading;
    el.querySelector(".ok").hidden = true;
  }

  function hideWaiting() {
    const el = document.getElementById("playnest-wait");
    if (el) el.remove();
  }

  // Tells the child kindly that a scene cannot open; resolves when OK is tapped.
  function showKindly(reason) {
    const el = overlay();
    el.querySelector(".text").textContent = TEXT[reason] || TEXT.offline;
    const ok = el.querySelector(".ok");
    ok.textContent = TEXT.ok;
    ok.hidden = false;
    return new Promise((resolve) =>
      ok.addEventListener(
        "click",
        () => {
          hideWaiting();
          resolve();
        },
        { once: true },
      ),
    );
  }

  async function fetchList() {
    try {
      const response = await fetch("offline.json");
      return response.ok ? await response.json() : null;
    } catch (e) {
      return null;
    }
  }

  async function fetchFile(path) {
    let response;
    try {
      response = await fetch(path);
    } catch (e) {
      return { path, reason: "offline" };
    }
    if (!response.ok) return { path, reason: response.headers.get("x-playnest-unavailable") || "http " + response.status };
    const bytes = new Uint8Array(await response.arrayBuffer());
    if (sink) sink(path, bytes);
    delivered.add(path);
    return null;
  }

  // Fetches `paths` through `lanes` requests at a time; resolves with the failures.
  async function fetchInLanes(paths, lanes) {
    const queue = paths.slice();
    const failures = [];
    const lane = async () => {
      for (let p; (p = queue.shift()) !== undefined; ) {
        if (delivered.has(p)) continue;
        const failure = await fetchFile(p);
        if (failure) failures.push(failure);
      }
    };
    await Promise.all(Array.from({ length: lanes }, lane));
    return failures;
  }

  pwa.setFileSink = (fn) => {
    sink = fn;
  };

  pwa.ensureScene = async (name) => {
    const list = await pwa.list;
    if (!list) return { ok: true };
    const scene = list.scenes[name];
    // A site whose assets come inside the program's data file lists no scene.
    if (!scene) return Object.keys(list.scenes).length ? { ok: false, reason: "unknown" } : { ok: true };
    const wanted = list.always.concat(scene).filter((p) => !delivered.has(p));
    if (wanted.length === 0) return { ok: true };
    showWaiting();
    const failures = await fetchInLanes(wanted, SCENE_LANES);
    if (failures.length === 0) {
      hideWaiting();
      return { ok: true };
    }
    const reason = failures.some((f) => f.reason === "changed") ? "changed" : failures[0].reason;
    log("scene " + name + " cannot open: " + failures.length + " files " + reason);
    await showKindly(reason === "changed" ? "changed" : "offline");
    if (reason === "changed") location.reload();
    return { ok: false, reason };
  };

  // After the hub shows, every scene's files reach the program one scene at
  // a time, quietly; a scene opened before its turn fetches its own first.
  async function deliverInBackground() {
    const list = await pwa.list;
    if (!list || !sink) return;
    for (const name of Object.keys(list.scenes)) await fetchInLanes(list.scenes[name], BACKGROUND_LANES);
    log("every scene's files delivered");
  }

  pwa.hubShown = () => {
    if (hubDone) return;
    hubDone = true;
    deliverInBackground();
    pwa.persisted =
      navigator.storage && navigator.storage.persist ? navigator.storage.persist().catch(() => false) : Promise.resolve(false);
    pwa.persisted.then((kept) => log("storage " + (kept ? "persistent" : "best effort")));
    if (!("serviceWorker" in navigator)) return;
    const everything = (r) => r.active && r.active.postMessage({ type: "cache-everything" });
    if (navigator.serviceWorker.controller) navigator.serviceWorker.ready.then(everything);
    else register().then((r) => r && navigator.serviceWorker.ready.then(everything));
  };

  pwa.start = async (run) => {
    await settleVersion();
    pwa.list = fetchList();
    return run();
  };

  pwa.list = Promise.resolve(null);
  pwa.persisted = Promise.resolve(false);
  if (navigator.serviceWorker)
    navigator.serviceWorker.addEventListener("message", (event) => {
      if (event.data && event.data.type === "cached-everything")
        log("cached " + event.data.files + " files of " + event.data.version + ", " + event.data.failures + " failed");
    });
  window.playnestPwa = pwa;
})();
