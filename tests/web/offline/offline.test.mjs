// After one visit the site needs no network: with the network cut through the
// protocol and the server gone, a reload opens the hub and a scene of each area.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { cacheState, goOffline, launch, makeSite, readList, removeSite, serve, visit } from "./site.mjs";

// One scene of each area: Play Zone, play house, mini-games, painting, sports,
// math, gallery and the cartoon room.
const AREAS = ["PlayZoneScene", "PlayRoomHome", "MiniGamesHome", "PaintingHome", "FootballHome", "MathQuiz",
  "Gallery", "CartoonHome"];

let site, server, browser, page;

before(async () => {
  site = makeSite();
  server = await serve(site);
  browser = await launch();
  page = await visit(browser, server.url);
  await page.line("first hub frame");
  await page.line("playnest offline: cached");
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (site) removeSite(site);
});

test("the first visit caches every file of the build in the background, in one cache", async () => {
  const list = readList(site);
  const line = await page.line("playnest offline: cached");
  const state = await cacheState(page);

  assert.match(line, / 0 failed/);
  assert.deepEqual(state.names, ["playnest-" + list.version]);
  // Every listed file and the list itself.
  assert.equal(state.sizes[state.names[0]], Object.keys(list.files).length + 1);
});

test("after the hub shows, every scene's files reach the program in the background", async () => {
  const list = readList(site);
  const every = new Set(list.always.concat(...Object.values(list.scenes)));

  await page.line("every scene's files delivered");
  const held = await page.evaluate((files) => files.filter((f) => !window.playnest.has(f)), [...every]);

  assert.deepEqual(held, []);
});

test("with no network a reload opens the hub and one scene of each area", async () => {
  await server.hangUp();
  await goOffline(browser, page);

  await page.reload({ waitUntil: "load" });
  page.lines.length = 0;
  await page.line("first hub frame");
  const opened = [];
  for (const scene of AREAS) opened.push(await page.evaluate((s) => window.playnest.open(s), scene));

  assert.deepEqual(opened.map((r, i) => [AREAS[i], r.ok]), AREAS.map((s) => [s, true]));
  for (const scene of AREAS) assert.ok(page.lines.includes("Scene loaded: " + scene), scene);
  assert.equal(await page.evaluate(() => navigator.onLine), false);
});
