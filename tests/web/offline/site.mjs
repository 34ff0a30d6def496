// What the offline tests share: a site folder made like the build makes it,
// a static server that compresses as such servers do (and can be told to
// fail), and Debian's chromium through the DevTools protocol.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, "../../..");
const build = process.env.PLAYNEST_BUILD || path.join(repo, "build");
// The packed sounds, pictures and cartoons and their scene lists (target playnest_web_assets).
export const packed = process.env.PLAYNEST_WEB_ASSETS || path.join(build, "generated-web");
// Every wait on the browser is bounded by this.
export const WAIT_MS = 60000;

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".ogg": "audio/ogg",
  ".webm": "video/webm",
  ".txt": "text/plain; charset=utf-8",
  ".data": "application/octet-stream",
};
// What a static server compresses: text and the program, not pictures or sound.
const COMPRESSED = new Set([".html", ".js", ".json", ".webmanifest", ".wasm", ".txt", ".data"]);

function copyTree(from, to) {
  fs.cpSync(from, to, { recursive: true, filter: (p) => !path.basename(p).startsWith(".") });
}

// A site folder: the fixture page and stand-in program, the packed assets and
// the source assets under assets/, then made installable by make_pwa.py.
// `change(dir)` alters the site before it is stamped (a new version).
export function makeSite(change) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "playnest-site-"));
  copyTree(path.join(here, "fixture"), dir);
  for (const folder of ["audio", "sprites", "video"]) copyTree(path.join(packed, folder), path.join(dir, "assets", folder));
  for (const folder of ["scenes", "objects", "shaders", "content"])
    copyTree(path.join(repo, "assets", folder), path.join(dir, "assets", folder));
  if (change) change(dir);
  execFileSync("python3", [
    path.join(repo, "tools/web/make_pwa.py"), "--site", dir, "--lists", path.join(packed, "scene_assets.json"),
    "--icons", path.join(packed, "sprites"), "--pwa", path.join(repo, "src/web/pwa"),
  ], { stdio: ["ignore", "ignore", "inherit"] });
  return dir;
}

export function readList(dir) {
  return JSON.parse(fs.readFileSync(path.join(dir, "offline.json"), "utf8"));
}

export function removeSite(dir) {
  fs.rmSync(dir, { recursive: true, force: true });
}

// A static server on 127.0.0.1 over `root` (which may be swapped between
// visits). It counts the bytes it sends; `refuse` holds paths it answers
// with 404, `cut` paths whose bodies it sends only half of; `delayMs` holds
// back every answer under assets/ that long, as a slow network does.
export async function serve(root) {
  const s = { root, sent: 0, requests: [], refuse: new Set(), cut: new Set(), delayMs: 0 };
  const answer = (req, res) => {
    const url = new URL(req.url, "http://x");
    let rel = decodeURIComponent(url.pathname).replace(/^\/+/, "") || "index.html";
    s.requests.push(rel);
    const file = path.join(s.root, rel);
    if (s.refuse.has(rel) || !file.startsWith(s.root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const ext = path.extname(rel);
    const stat = fs.statSync(file);
    const tag = `"${stat.size}-${stat.mtimeMs}"`;
    if (req.headers["if-none-match"] === tag && !s.cut.has(rel)) {
      res.writeHead(304, { etag: tag }).end();
      return;
    }
    let body = fs.readFileSync(file);
    if (s.cut.has(rel)) body = body.subarray(0, body.length >> 1);
    const headers = { "content-type": TYPES[ext] || "application/octet-stream", "cache-control": "no-cache", etag: tag };
    if (COMPRESSED.has(ext) && /\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
      body = zlib.gzipSync(body, { level: 6 });
      headers["content-encoding"] = "gzip";
    }
    headers["content-length"] = body.length;
    s.sent += body.length;
    res.writeHead(200, headers).end(body);
  };
  s.server = http.createServer((req, res) => {
    if (s.delayMs > 0 && req.url.startsWith("/assets/")) setTimeout(() => answer(req, res), s.delayMs);
    else answer(req, res);
  });
  await new Promise((resolve) => s.server.listen(0, "127.0.0.1", resolve));
  s.url = `http://127.0.0.1:${s.server.address().port}/`;
  s.close = () => new Promise((resolve) => s.server.close(() => resolve()));
  s.server.on("connection", (socket) => {
    s.sockets = s.sockets || new Set();
    s.sockets.add(socket);
    socket.on("close", () => s.sockets.delete(socket));
  });
  s.hangUp = async () => {
    for (const socket of s.sockets || []) socket.destroy();
    await s.close();
  };
  return s;
}

// One browser profile across visits, as a tablet keeps it.
export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "playnest-profile-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.PLAYNEST_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--use-gl=swiftshader", "--disable-dev-shm-usage"],
  });
  browser.profile = profile;
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page whose console lines are kept; `line(text)` resolves when one holds text.
export async function visit(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  page.lines = [];
  page.waiters = [];
  page.on("console", (m) => {
    const text = m.text();
    page.lines.push(text);
    page.waiters = page.waiters.filter((w) => !(text.includes(w.text) && (w.resolve(text), true)));
  });
  page.line = (text) => {
    const seen = page.lines.find((l) => l.includes(text));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        page.waiters = page.waiters.filter((x) => x !== w);
        reject(new Error(`no console line with "${text}"; had:\n${page.lines.join("\n")}`));
      }, WAIT_MS);
      const w = { text, resolve: (line) => (clearTimeout(timer), resolve(line)) };
      page.waiters.push(w);
    });
  };
  if (url) await page.goto(url, { waitUntil: "load" });
  return page;
}

// Cuts the network of the page and of the service worker through the protocol.
export async function goOffline(browser, page, offline = true) {
  const sessions = [await page.createCDPSession()];
  for (const target of browser.targets())
    if (target.type() === "service_worker") sessions.push(await target.createCDPSession());
  for (const session of sessions) {
    await session.send("Network.enable");
    await session.send("Network.emulateNetworkConditions", {
      offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1,
    });
  }
}

// The cache names of the site and what the active worker says its version is.
export async function cacheState(page) {
  return page.evaluate(async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith("playnest-"));
    const sizes = {};
    for (const n of names) sizes[n] = (await (await caches.open(n)).keys()).length;
    return { names, sizes };
  });
}

// Waits (bounded) until the site's newest service worker version is in
// charge, watched through the protocol's ServiceWorker domain from a blank
// page; resolves with that version's status.
export async function newestInCharge(browser) {
  const blank = await browser.newPage();
  const cdp = await blank.createCDPSession();
  const versions = new Map();
  try {
    return await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error("no version took charge: " + JSON.stringify([...versions.values()]))), WAIT_MS);
      cdp.on("ServiceWorker.workerVersionUpdated", ({ versions: updated }) => {
        for (const v of updated) versions.set(v.versionId, v);
        const live = [...versions.values()].filter((v) => v.status !== "redundant");
        const newest = live.sort((a, b) => Number(b.versionId) - Number(a.versionId))[0];
        if (newest && newest.status === "activated") {
          clearTimeout(timer);
          resolve(newest.status);
        }
      });
      cdp.send("ServiceWorker.enable").catch(reject);
    });
  } finally {
    await blank.close();
  }
}
