// A scene whose files never reached the tablet, opened with no network, says
// so kindly and leaves the rest playing instead of breaking.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { goOffline, launch, makeSite, readList, removeSite, serve, visit } from "./site.mjs";

let site, server, browser, page;

before(async () => {
  site = makeSite();
  server = await serve(site);
  const list = readList(site);
  // The painting room's own files never arrive: the server refuses them.
  const elsewhere = new Set(list.core.concat(...Object.entries(list.scenes).filter(([n]) => n !== "PaintingHome").map(([, f]) => f)));
  for (const file of list.scenes.PaintingHome) if (!elsewhere.has(file)) server.refuse.add(file);
  browser = await launch();
  page = await visit(browser, server.url);
  await page.line("first hub frame");
  await page.line("playnest offline: cached");
  await server.hangUp();
  await goOffline(browser, page);
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (site) removeSite(site);
});

test("the server really held some of the painting room back", () => {
  assert.ok(server.refuse.size > 10);
  assert.ok(page.lines.some((l) => /cached \d+ files of \w+, [1-9]\d* failed/.test(l)));
});

test("opening it offline shows a kind message with a big OK, and OK goes back to playing", async () => {
  await page.evaluate(() => {
    window.painting = window.playnest.open("PaintingHome");
  });
  const ok = await page.waitForSelector("#playnest-wait .ok:not([hidden])", { timeout: 30000 });
  const words = await page.$eval("#playnest-wait .text", (el) => el.textContent);
  const box = await ok.boundingBox();
  await ok.tap();
  const result = await page.evaluate(() => window.painting);
  const gone = await page.$("#playnest-wait");
  const zone = await page.evaluate(() => window.playnest.open("PlayZoneScene"));

  assert.match(words, /not come to this tablet yet/);
  assert.ok(box.width >= 60 && box.height >= 60, "a button a small finger hits");
  assert.deepEqual(result, { ok: false, reason: "offline" });
  assert.equal(gone, null);
  assert.ok(page.lines.includes("Scene not opened: PaintingHome (offline)"));
  assert.equal(zone.ok, true, "a scene that came along still opens");
});
