// The same promises with the real program: PLAYNEST_WEB_SITE names a built
// site folder (build-web/site). A copy is made installable as ./dev web does
// it, the page tells the worker when the program's first hub frame is drawn,
// and with the network cut a reload opens the hub again from the cache.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { goOffline, launch, packed, readList, removeSite, repo, serve, visit } from "./site.mjs";

const built = process.env.PLAYNEST_WEB_SITE;
const skip = !built && "PLAYNEST_WEB_SITE names no built site";
// The scene lists ./dev web made the site with, when its assets come per scene.
const lists = built && path.join(built, "../tree/site_lists.json");
const listsFlag = lists && fs.existsSync(path.join(built, "assets")) && fs.existsSync(lists) ? ["--lists", lists] : [];
// A phone's data plan: the hub shows after at most this much from a static server.
const FIRST_FRAME_BYTES = 5e6;

test("the real program installs, and plays its hub offline after one visit", { skip }, async () => {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), "playnest-real-site-"));
  fs.cpSync(built, site, { recursive: true });
  // The page as the source has it now, should the built copy be older.
  fs.copyFileSync(path.join(repo, "src/web/page/index.html"), path.join(site, "index.html"));
  execFileSync("python3", [path.join(repo, "tools/web/make_pwa.py"), "--site", site, "--icons",
    path.join(packed, "sprites"), "--pwa", path.join(repo, "src/web/pwa"), ...listsFlag],
    { stdio: ["ignore", "ignore", "inherit"] });
  const server = await serve(site);
  const browser = await launch();
  try {
    const page = await visit(browser, server.url);
    await page.line("First frame drawn");
    const firstFrameBytes = server.sent;
    const firstFrameRequests = new Set(server.requests);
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
    if (listsFlag.length) {
      assert.ok(firstFrameBytes <= FIRST_FRAME_BYTES, `${firstFrameBytes} bytes before the first hub frame`);
      // The hub's own files came before its first frame.
      const list = readList(site);
      const hub = list.always.concat(list.scenes[list.first]);
      assert.ok(hub.length > 0);
      assert.deepEqual(hub.filter((f) => !firstFrameRequests.has(f)), []);
    }
  } finally {
    await browser.close();
    await server.close();
    removeSite(site);
  }
});
