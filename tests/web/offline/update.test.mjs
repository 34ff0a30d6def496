// A new build replaces the cached one whole on a later visit and keeps what
// the child saved; a broken download of a newer one leaves the one in charge
// working, online and off.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { cacheState, goOffline, launch, makeSite, newestInCharge, readList, removeSite, serve, visit } from "./site.mjs";

const PAINTING = "iVBORw0KGgo painting strokes 1 2 3";
let first, second, third, server, browser, page;

// Asks the browser to look for a new version; resolves with what became of it.
function lookForUpdate(p) {
  return p.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    await r.update().catch(() => {});
    const w = r.installing || r.waiting;
    if (!w) return "none";
    const settled = () => w.state === "installed" || w.state === "redundant" || w.state === "activated";
    if (!settled())
      await Promise.race([
        new Promise((resolve) => w.addEventListener("statechange", () => settled() && resolve())),
        new Promise((resolve) => setTimeout(resolve, 30000)),
      ]);
    return w.state;
  });
}

// The child closes playnest and opens it again later.
async function nextVisit(p) {
  await p.close();
  await newestInCharge(browser);
  const next = await visit(browser, server.url);
  await next.line("first hub frame");
  return next;
}

async function reloaded(p) {
  p.lines.length = 0;
  await p.reload({ waitUntil: "load" });
  await p.line("first hub frame");
}

function served(p, file) {
  return p.evaluate((f) => fetch(f).then((r) => r.text()), file);
}

before(async () => {
  first = makeSite();
  second = makeSite((dir) => fs.appendFileSync(path.join(dir, "stand_in_program.js"), "// the second build\n"));
  third = makeSite((dir) => fs.appendFileSync(path.join(dir, "stand_in_program.js"), "// the third build\n"));
  server = await serve(first);
  browser = await launch();
  page = await visit(browser, server.url);
  await page.line("first hub frame");
  await page.line("playnest offline: cached");
  await page.evaluate(() => window.playnest.write("/data/playnest.prefs", "musicVolume=7"));
  await page.evaluate((p) => window.playnest.write("/data/paintings/painting_1.png", p), PAINTING);
});

after(async () => {
  await browser?.close();
  await server?.close();
  for (const dir of [first, second, third]) if (dir) removeSite(dir);
});

test("a changed build takes over whole on a later visit and the saved data stays", async () => {
  const v1 = readList(first).version, v2 = readList(second).version;
  assert.notEqual(v1, v2);
  server.root = second;

  page = await nextVisit(page);
  const arrived = await lookForUpdate(page);
  const during = await cacheState(page);
  const stillOld = await served(page, "stand_in_program.js");
  page = await nextVisit(page);
  const after = await cacheState(page);
  const now = await served(page, "stand_in_program.js");

  assert.equal(arrived, "installed");
  assert.ok(!stillOld.includes("the second build"), "the visit that found it plays the old build to its end");
  assert.deepEqual(during.names.sort(), ["playnest-" + v1, "playnest-" + v2].sort());
  assert.deepEqual(after.names, ["playnest-" + v2]);
  assert.ok(now.includes("the second build"));
  assert.equal(await page.evaluate(() => window.playnest.read("/data/playnest.prefs")), "musicVolume=7");
  assert.equal(await page.evaluate(() => window.playnest.read("/data/paintings/painting_1.png")), PAINTING);
});

test("a broken download of a newer build leaves the one in charge working, online and off", async () => {
  const v2 = readList(second).version;
  server.root = third;
  server.cut.add("assets/sprites/bg_hub.png");

  const outcome = await lookForUpdate(page);
  page = await nextVisit(page);
  const online = await cacheState(page);
  await page.line("playnest offline: cached");
  await server.hangUp();
  await goOffline(browser, page);
  await reloaded(page);
  const offline = await cacheState(page);

  assert.equal(outcome, "redundant");
  assert.deepEqual(online.names, ["playnest-" + v2]);
  assert.deepEqual(offline.names, ["playnest-" + v2]);
  assert.ok((await served(page, "stand_in_program.js")).includes("the second build"));
  assert.equal(await page.evaluate(() => window.playnest.read("/data/playnest.prefs")), "musicVolume=7");
});
