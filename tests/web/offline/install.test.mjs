// The site installs: its manifest says what a home screen needs, every icon
// it names is a PNG of the size it claims, and Chromium's install criteria hold.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launch, makeSite, removeSite, serve, visit } from "./site.mjs";

let site, server, browser, page;

before(async () => {
  site = makeSite();
  server = await serve(site);
  browser = await launch();
  page = await visit(browser, server.url);
  await page.line("first hub frame");
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (site) removeSite(site);
});

function pngSize(bytes) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  assert.ok(bytes.subarray(0, 8).equals(signature), "a PNG file");
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test("the manifest names the app, shows it full screen in landscape, and sets its colours", async () => {
  const manifest = await (await fetch(server.url + "manifest.webmanifest")).json();

  assert.equal(manifest.name, "playnest");
  assert.equal(manifest.short_name, "playnest");
  assert.equal(manifest.display, "fullscreen");
  assert.equal(manifest.orientation, "landscape");
  assert.match(manifest.theme_color, /^#[0-9A-Fa-f]{6}$/);
  assert.match(manifest.background_color, /^#[0-9A-Fa-f]{6}$/);
  assert.equal(new URL(manifest.start_url, server.url).href, server.url);
});

test("every icon the manifest names exists at the size it claims, 192 and 512 among them", async () => {
  const manifest = await (await fetch(server.url + "manifest.webmanifest")).json();
  const sizes = new Set();

  for (const icon of manifest.icons) {
    const response = await fetch(new URL(icon.src, server.url));
    assert.equal(response.status, 200, icon.src);
    const [w, h] = pngSize(Buffer.from(await response.arrayBuffer()));
    assert.equal(`${w}x${h}`, icon.sizes, icon.src);
    sizes.add(icon.sizes);
  }

  for (const wanted of ["192x192", "512x512", "144x144", "180x180"]) assert.ok(sizes.has(wanted), wanted);
  assert.ok(manifest.icons.some((i) => i.purpose === "maskable" && i.sizes === "512x512"));
});

test("Chromium finds the manifest without errors and no reason not to install", async () => {
  const cdp = await page.createCDPSession();
  await page.evaluate(() => navigator.serviceWorker.ready);

  const { url, errors } = await cdp.send("Page.getAppManifest");
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");

  assert.equal(url, server.url + "manifest.webmanifest");
  assert.deepEqual(errors, []);
  assert.deepEqual(installabilityErrors, []);
});

test("the site asks the browser to keep its storage once the hub shows", async () => {
  const line = await page.line("playnest offline: storage");

  assert.match(line, /storage (persistent|best effort)/);
});
