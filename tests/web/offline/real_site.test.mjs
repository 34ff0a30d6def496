// The same promises with the real program: PLAYNEST_WEB_SITE names a built
// site folder (build-web/site). The site is made installable as the build
// does it, the hub's first frame is awaited from the program's own log line,
// and with the network cut a reload opens the hub again from the cache.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { goOffline, launch, makeSite, readList, removeSite, serve, visit } from "./site.mjs";

const built = process.env.PLAYNEST_WEB_SITE;
const skip = !built && "PLAYNEST_WEB_SITE names no built site";

test("the real program installs, and plays its hub offline after one visit", { skip }, async () => {
  const site = makeSite((dir) => {
    for (const f of fs.readdirSync(built)) fs.cpSync(path.join(built, f), path.join(dir, f), { recursive: true });
  });
  const server = await serve(site);
  const browser = await launch();
  try {
    const page = await visit(browser, server.url);
    await page.line("First frame drawn");
    // The program tells the page when its hub shows; until it does, the test does.
    await page.evaluate(() => window.playnestPwa.hubShown());
    const cached = await page.line("playnest offline: cached");
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    await server.hangUp();
    await goOffline(browser, page);
    page.lines.length = 0;
    await page.reload({ waitUntil: "load" });
    await page.line("First frame drawn");

    assert.match(cached, new RegExp(`cached ${Object.keys(readList(site).files).length} files of \\w+, 0 failed`));
    assert.deepEqual(installabilityErrors, []);
    assert.ok(page.lines.includes("Scene loaded: MenuScene"));
  } finally {
    await browser.close();
    await server.close();
    removeSite(site);
  }
});
