// A scene opened while the network is slow fetches its files a few at a
// time: a phone's browser refuses requests when hundreds wait at once.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launch, makeSite, readList, removeSite, serve, visit } from "./site.mjs";

// The page's own requests at once, at most: the background delivery's and
// the opened scene's together. A scene opened unbounded starts all its files.
const MOST_AT_ONCE = 4 + 6;

let site, server, browser, page;

before(async () => {
  site = makeSite();
  server = await serve(site);
  server.delayMs = 40;
  browser = await launch();
  page = await visit(browser);
  await page.evaluateOnNewDocument(() => {
    const real = window.fetch.bind(window);
    const watch = { now: 0, most: 0, started: [] };
    window.fetchWatch = watch;
    window.fetch = async (input, init) => {
      const url = String(input && input.url ? input.url : input);
      watch.started.push(url);
      watch.most = Math.max(watch.most, ++watch.now);
      try {
        return await real(input, init);
      } finally {
        watch.now--;
      }
    };
  });
  await page.goto(server.url, { waitUntil: "load" });
  await page.line("first hub frame");
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (site) removeSite(site);
});

test("a scene opened while the others still come fetches at most a few files at once", async () => {
  const list = readList(site);
  // The background delivery goes in the list's order: of the later half, the
  // scene with the most files of its own is still to come.
  const names = Object.keys(list.scenes);
  const shared = new Set(list.always.concat(list.scenes.MenuScene || []));
  const ownOf = (n) => list.scenes[n].filter((f) => !shared.has(f));
  const name = names.slice(names.length >> 1).reduce((a, b) => (ownOf(b).length > ownOf(a).length ? b : a));
  const own = new Set(ownOf(name));

  const result = await page.evaluate(async (scene) => {
    window.fetchWatch.most = window.fetchWatch.now;
    window.fetchWatch.started = [];
    const r = await window.playnest.open(scene);
    return { r, most: window.fetchWatch.most, started: window.fetchWatch.started };
  }, name);
  const ownStarted = result.started.filter((u) => own.has(new URL(u, server.url).pathname.slice(1)));

  assert.deepEqual(result.r, { ok: true });
  assert.ok(ownStarted.length >= 20, `the scene's files came during the open (${ownStarted.length} of ${own.size})`);
  assert.ok(result.most <= MOST_AT_ONCE, `${result.most} requests at once`);
});
