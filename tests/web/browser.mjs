// The test driver's browser and server: the site served from 127.0.0.1 on a
// free port, Debian's chromium headless with WebGL on SwiftShader, and pages
// whose log lines (the program's console output) are collected and waited
// for with a bound.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require(process.env.PLAYNEST_PUPPETEER || 'puppeteer-core');

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};

// `routes` answers chosen paths with a handler of its own (request, reply).
export async function serveSite(root, routes = {}) {
  const base = path.resolve(root);
  const server = http.createServer((request, reply) => {
    const route = routes[new URL(request.url, 'http://host').pathname];
    if (route) return route(request, reply);
    let file = path.resolve(base, '.' + decodeURIComponent(new URL(request.url, 'http://host').pathname));
    if (!file.startsWith(base)) file = base;
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    fs.readFile(file, (error, bytes) => {
      if (error) {
        reply.writeHead(404);
        reply.end();
        return;
      }
      reply.writeHead(200, {'content-type': kTypes[path.extname(file)] || 'application/octet-stream'});
      reply.end(bytes);
    });
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const port = server.address().port;
  return {url: (p) => `http://127.0.0.1:${port}${p}`, close: () => server.close()};
}

// Polls `condition` until true; throws `what` once `ms` have passed.
async function until(condition, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    if (await condition()) return;
    if (Date.now() > end) throw new Error(what);
    await new Promise((done) => setTimeout(done, 25));
  }
}

class TestPage {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.fingers = 0;
    page.on('console', (m) => this.lines.push(m.text()));
    page.on('pageerror', (e) => this.lines.push(`page error: ${e.message}`));
  }

  // The first log line matching `pattern` (from the start of the page).
  async waitForLine(pattern, ms) {
    let found;
    await until(() => (found = this.lines.find((l) => pattern.test(l))) !== undefined, ms,
                `no log line ${pattern} within ${ms} ms; last lines:\n    ${this.lines.slice(-8).join('\n    ')}`);
    return found;
  }

  // `fn` runs in the page (with `arg`) until it returns true.
  async waitFor(fn, ms, arg) {
    await until(() => this.page.evaluate(fn, arg), ms, `page condition not met within ${ms} ms: ${fn}`);
  }

  async waitForFrames(count, ms) {
    const start = await this.page.evaluate(() => window.playnestFrames);
    await until(async () => (await this.page.evaluate(() => window.playnestFrames)) - start >= count, ms,
                `fewer than ${count} animation frames within ${ms} ms`);
  }

  // Puts the given fingers on the screen ([[x, y], ...], page pixels); [] lifts them all.
  async touch(points) {
    const cdp = await this.cdp();
    const touchPoints = points.map(([x, y], id) => ({x, y, id}));
    const type = points.length === 0 ? 'touchEnd' : this.fingers === 0 ? 'touchStart' : 'touchMove';
    if (points.length > this.fingers && this.fingers > 0) {
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints});
    } else {
      await cdp.send('Input.dispatchTouchEvent', {type, touchPoints});
    }
    this.fingers = points.length;
  }

  async tap(at) {
    await this.touch([at]);
    await this.touch([]);
  }

  // One finger from `from` to `to` in `steps` moves, a frame apart.
  async drag(from, to, steps) {
    await this.touch([from]);
    for (let i = 1; i <= steps; ++i) {
      await this.touch([[from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps]]);
      await this.waitForFrames(1, 5000);
    }
    await this.touch([]);
  }

  // Polls a condition of the driver's own (the page's lines, an evaluation).
  until(condition, ms) { return until(condition, ms, `condition not met within ${ms} ms`); }

  async goto(url) {
    this.lines.length = 0;
    await this.page.goto(url);
  }

  // The tab as a hidden (or shown) one: its document says so and tells its
  // listeners, and while hidden it gets no animation frames, as a browser's
  // hidden tab (the frames asked for meanwhile come once it is shown).
  // Returns the log lines the page printed while it handled the change.
  hide(hidden = true) {
    return this.page.evaluate((hidden) => {
      const printed = [];
      const log = console.log;
      console.log = (...a) => { printed.push(a.join(' ')); log(...a); };
      if (hidden && !window.playnestHeldFrames) {
        window.playnestHeldFrames = [];
        window.playnestFrameRequest = window.requestAnimationFrame;
        window.requestAnimationFrame = (f) => { window.playnestHeldFrames.push(f); return 0; };
      }
      Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});
      Object.defineProperty(document, 'visibilityState', {value: hidden ? 'hidden' : 'visible', configurable: true});
      try {
        document.dispatchEvent(new Event('visibilitychange'));
      } finally {
        console.log = log;
      }
      if (!hidden && window.playnestHeldFrames) {
        window.requestAnimationFrame = window.playnestFrameRequest;
        for (const f of window.playnestHeldFrames) window.requestAnimationFrame(f);
        window.playnestHeldFrames = null;
      }
      return printed;
    }, hidden);
  }

  // Every file under the program's data folder, as base64 by path.
  dataFiles() {
    return this.page.evaluate(() => {
      const files = {};
      const walk = (dir) => {
        for (const name of FS.readdir(dir)) {
          if (name === '.' || name === '..') continue;
          const p = `${dir}/${name}`;
          if (FS.isDir(FS.stat(p).mode)) walk(p);
          else files[p] = btoa(Array.from(FS.readFile(p), (b) => String.fromCharCode(b)).join(''));
        }
      };
      walk('/data');
      return files;
    });
  }

  async reload() {
    this.lines.length = 0;
    await this.page.reload();
  }

  screenshot() { return this.page.screenshot({type: 'png'}); }

  async cdp() {
    if (!this.session) this.session = await this.page.createCDPSession();
    return this.session;
  }

  close() { return this.page.close(); }
}

class TestContext {
  constructor(context) { this.context = context; }

  // A page at `url`; `files` are written into the program's file system before it starts.
  // `viewport` (width, height, deviceScaleFactor) replaces the 1280x720 landscape one at a pixel ratio of 1.
  async page(url, {files = {}, viewport = {}} = {}) {
    const page = await this.context.newPage();
    await page.setViewport({width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true, isLandscape: true,
                            ...viewport});
    await page.evaluateOnNewDocument((files) => {
      window.playnestFrames = 0;
      const count = () => { window.playnestFrames++; requestAnimationFrame(count); };
      requestAnimationFrame(count);
      window.Module = {preRun: [() => {
        for (const [file, text] of Object.entries(files)) {
          FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
          FS.writeFile(file, text);
        }
      }]};
    }, files);
    const test = new TestPage(page);
    await page.goto(url);
    return test;
  }

  close() { return this.context.close(); }
}

// `{gestureForSound: true}` keeps the browser's rule that sound starts only after a touch.
export async function openBrowser({gestureForSound = false} = {}) {
  const args = ['--headless=old', '--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader'];
  if (!gestureForSound) args.push('--autoplay-policy=no-user-gesture-required');
  const browser = await puppeteer.launch({
    executablePath: process.env.PLAYNEST_CHROMIUM || '/usr/bin/chromium',
    headless: 'shell',
    args,
  });
  return {
    // Each page in a context of its own: no storage shared with another case.
    page: async (url, options) => {
      const context = new TestContext(await browser.createBrowserContext());
      const page = await context.page(url, options);
      const close = page.close.bind(page);
      page.close = async () => { await close(); await context.close(); };
      return page;
    },
    context: async () => new TestContext(await browser.createBrowserContext()),
    close: () => browser.close(),
  };
}
