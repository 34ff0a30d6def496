// The browser tests: the site in build-web/site, served from 127.0.0.1, in
// Debian's chromium through the DevTools protocol (puppeteer-core).
//   node driver.mjs --site DIR --native PLAYNEST [--only NAME[,NAME]] [--bench FILE]
// Every wait is for a condition with a bound; each case prints PASS or FAIL
// with the reason, and the last line counts them.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {openBrowser, serveSite} from './browser.mjs';
import {comparePictures, pixelsAt} from './pictures.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) => {
  if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1] && !all[i + 1].startsWith('--') ? all[i + 1] : '1']);
  return pairs;
}, []));
const site = args.site;
const native = args.native;
const only = args.only ? new Set(args.only.split(',')) : null;

// The hub's tiles at 1280x720 (page pixels from the top left) and the scene each opens.
const tiles = [
  ['Play Zone', 263, 265, 'PlayZoneScene'],
  ['Play House', 263, 540, 'PlayRoomHome'],
  ['Air Hockey', 574, 225, 'AirHockeyHome'],
  ['Basketball', 810, 225, 'BasketBallHome'],
  ['Bowling', 1046, 225, 'BowlingHome'],
  ['Football', 574, 420, 'FootballHome'],
  ['Painting', 810, 420, 'PaintingHome'],
  ['Darts', 1046, 420, 'DartHome'],
  ['Cartoons', 574, 615, 'CartoonHome'],
  ['Math', 810, 615, 'MathQuiz'],
  ['Gallery', 1046, 615, 'Gallery'],
];
const replayAreas = ['hub', 'playzone', 'playhouse', 'minigames', 'painting', 'sports', 'math', 'gallery', 'cartoons'];
// Mean difference per channel (0-255) and share of pixels off by more than
// 48 in some channel, allowed between the browser's hub and the native one:
// the same drawing code on WebGL instead of the desktop renderer, and the
// hub's balloons and clouds a few frames apart.
const kMaxMeanDifference = 6;
const kMaxChangedShare = 0.08;

const results = [];
const bench = {};
// The daily fortune as an endless text: the client must stop reading it past its cap.
const fortune = {requests: 0, written: 0, closedEarly: false, headers: null};
const kFortuneChunk = 64 * 1024;
const kFortuneTotal = 256 * 1024 * 1024;
const kFortuneBytes = 'a'.repeat(kFortuneChunk);
const server = await serveSite(site, {
  '/1Game/Test.txt': (request, reply) => {
    fortune.requests++;
    fortune.headers = request.headers;
    reply.writeHead(200, {'content-type': 'text/plain; charset=utf-8', 'content-length': kFortuneTotal});
    let done = false;
    reply.on('close', () => { if (!done) fortune.closedEarly = true; });
    const more = () => {
      while (!reply.destroyed && fortune.written < kFortuneTotal) {
        fortune.written += kFortuneChunk;
        if (!reply.write(kFortuneBytes)) return reply.once('drain', more);
      }
      done = true;
      reply.end();
    };
    more();
  },
});
const browser = await openBrowser();

async function run(name, body) {
  if (only && !only.has(name.split(':')[0])) return;
  try {
    await body();
    results.push([name, true]);
    console.log(`PASS ${name}`);
  } catch (e) {
    results.push([name, false]);
    console.log(`FAIL ${name}: ${e.message}`);
  }
}

function nativeReplay(script) {
  return execFileSync(native, ['replay', script], {encoding: 'utf8', timeout: 120000, stdio: ['ignore', 'pipe', 'ignore']});
}

await run('first-frame', async () => {
  const page = await browser.page(server.url('/'));
  const started = Date.now();
  await page.waitForLine(/^First frame drawn$/, 60000);
  bench.firstHubFrameMs = Date.now() - started;
  if (!page.lines.includes('Scene loaded: MenuScene')) throw new Error('the first frame came before the hub loaded');
  await page.close();
});

for (const [label, x, y, scene] of tiles) {
  await run(`tile:${label}`, async () => {
    const page = await browser.page(server.url('/'));
    await page.waitForLine(/^First frame drawn$/, 60000);
    // The hub takes touches once its opening has settled: tap again until the scene loads.
    const loaded = new RegExp(`^Scene loaded: ${scene}$`);
    for (let attempt = 0; ; ++attempt) {
      await page.touch([[x, y]]);
      await page.touch([]);
      try {
        await page.waitForLine(loaded, 3000);
        break;
      } catch (e) {
        if (attempt === 5) throw new Error(`no "Scene loaded: ${scene}" after ${attempt + 1} taps`);
      }
    }
    await page.close();
  });
}

for (const area of replayAreas) {
  await run(`replay:${area}`, async () => {
    const script = path.join(here, 'replays', `${area}.json`);
    const expected = nativeReplay(script);
    const page = await browser.page(server.url(`/?replay=/replays/${area}.json`),
                                    {files: {[`/replays/${area}.json`]: fs.readFileSync(script, 'utf8')}});
    const end = await page.waitForLine(/^replay finished: /, 120000);
    if (end !== 'replay finished: 0') throw new Error(end);
    // The page prints the trace's lines and nothing else until the end line.
    const got = page.lines.slice(0, page.lines.indexOf(end)).filter((l) => l.startsWith('{')).join('\n') + '\n';
    if (!expected.trim()) throw new Error('the native replay traced nothing');
    if (got !== expected) {
      const a = expected.split('\n'), b = got.split('\n');
      const at = a.findIndex((l, i) => l !== b[i]);
      throw new Error(`trace differs at line ${at + 1} of ${a.length - 1}:\n  native:  ${a[at]}\n  browser: ${b[at]}`);
    }
    await page.close();
  });
}

// Taps at `at` until `done` holds in the page, at most `taps` times.
async function tapUntil(page, at, done, taps, what) {
  for (let attempt = 0; attempt < taps; ++attempt) {
    await page.touch([at]);
    await page.touch([]);
    try {
      await page.until(done, 3000);
      return;
    } catch (e) {}
  }
  throw new Error(`${what} after ${taps} taps`);
}

await run('reload-keeps-data', async () => {
  const context = await browser.context();
  const page = await context.page(server.url('/'));
  // Somewhere in the data folder (a child's files are in a folder of their own).
  const exists = (pattern) => async () => Object.keys(await page.dataFiles()).some((f) => pattern.test(f));
  await page.waitForLine(/^First frame drawn$/, 60000);
  // The hub counts the tap in the preferences; the living room's Save keeps the room.
  await tapUntil(page, [263, 540], () => page.lines.includes('Scene loaded: PlayRoomHome'), 6, 'the play house did not open');
  await page.tap([640, 400]);
  await page.waitForFrames(60, 20000);
  await tapUntil(page, [1120, 530], exists(/\/save\.txt$/), 6, 'the room was not saved');
  // The write-back to IndexedDB ends after the frame that saved: a page left
  // before it ends would lose the room, as it would for a child.
  await page.waitFor(() => window.Module.playnestStorage && !window.Module.playnestStorage.syncing &&
                           !window.Module.playnestStorage.again && (window.Module.playnestFlushes || 0) > 0, 20000);
  // A stroke on the painting's canvas, then its Save.
  await page.goto(server.url('/?scene=PaintingHome'));
  await page.waitForLine(/^First frame drawn$/, 60000);
  await page.waitForFrames(30, 20000);
  await page.tap([260, 380]);
  await page.waitForFrames(60, 20000);
  await page.drag([400, 200], [800, 450], 20);
  await tapUntil(page, [80, 590], exists(/\/paintings\/painting-\d+\.png$/), 6, 'the painting was not saved');
  // Written back after each durable write, with no hiding or closing of the tab to help.
  await page.waitFor(() => window.Module.playnestStorage && !window.Module.playnestStorage.syncing &&
                           (window.Module.playnestFlushes || 0) > 0, 20000);
  const before = await page.dataFiles();
  const kept = Object.keys(before).filter((f) => !/\.log|analytics/.test(f));
  for (const wanted of [/preferences/, /\/save\.txt$/, /\/paintings\/painting-\d+\.png$/])
    if (!kept.some((f) => wanted.test(f))) throw new Error(`no ${wanted} in the data folder: ${kept.join(' ')}`);
  await page.reload();
  await page.waitForLine(/^First frame drawn$/, 60000);
  const after = await page.dataFiles();
  for (const file of kept)
    if (after[file] !== before[file]) throw new Error(`${file} was not kept over the reload`);
  await context.close();
});

await run('cartoon-plays', async () => {
  const page = await browser.page(server.url('/?scene=CartoonHome'));
  await page.waitForLine(/^First frame drawn$/, 60000);
  // The alphabet cartoon: the page's video element plays it and its pictures reach the scene.
  await tapUntil(page, [340, 625], () => page.page.evaluate(() => Object.values(window.Module.playnestVideos || {})
                     .some((s) => s.canvas && s.video.currentTime > 1 && !s.video.paused)), 6, 'no cartoon played');
  await page.close();
});

await run('pixel-ratio', async () => {
  // A landscape tablet at twice the pixels: the canvas has all of them, and a
  // touch on a tile still lands on it through the letterbox.
  const page = await browser.page(server.url('/'), {viewport: {width: 1180, height: 820, deviceScaleFactor: 2}});
  await page.waitForLine(/^First frame drawn$/, 60000);
  const size = await page.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  if (size[0] !== 2360 || size[1] !== 1640) throw new Error(`canvas of ${size} pixels, not 2360,1640`);
  const top = (820 - 1180 * 720 / 1280) / 2;
  await tapUntil(page, [263 * 1180 / 1280, top + 265 * 1180 / 1280], () => page.lines.includes('Scene loaded: PlayZoneScene'),
                 6, 'the Play Zone tile did not open at a pixel ratio of 2');
  await page.close();
});

await run('portrait', async () => {
  // A phone held upright shows the picture asking to turn it; on its side, the game.
  const page = await browser.page(server.url('/'), {viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, isLandscape: false}});
  await page.waitForLine(/^First frame drawn$/, 60000);
  const shown = () => page.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  if (!(await shown())) throw new Error('no picture asks to turn the phone');
  await page.page.setViewport({width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true});
  await page.until(async () => !(await shown()), 5000);
  await page.close();
});

// The first sum the grown-ups' panel of a run seeded with `seed` asks, drawn
// as the page's C++ library draws it: the minimal standard generator, and a
// pick in 512..899 by rejection on the fewest bits that hold the range. The
// panel's lock draws a sum when it is made and a new one when the gate opens.
function gateAnswer(seed) {
  const m = 2147483647n;
  let x = BigInt(seed) % m || 1n;
  const next = () => { x = (x * 48271n) % m; return Number(x) - 1; };
  const pick = (low, high) => {
    const range = high - low + 1, bits = Math.ceil(Math.log2(range));
    const limit = Math.floor(2147483646 / 2 ** bits) * 2 ** bits;
    for (;;) {
      let u;
      do u = next(); while (u >= limit);
      u &= 2 ** bits - 1;
      if (u < range) return low + u;
    }
  };
  pick(512, 899);
  pick(512, 899);
  return pick(512, 899) + pick(512, 899);
}

await run('name-by-touch', async () => {
  // A phone on its side: the gear held, the sum typed, Progress, Name, the
  // letters and OK, each a finger's tap; the name is in the children's index
  // and stays there over a reload.
  const context = await browser.context();
  const width = 844, height = 390;
  const page = await context.page(server.url('/?seed=7&frame-seconds=0.0166667'),
                                  {viewport: {width, height, deviceScaleFactor: 3, isMobile: true, isLandscape: true}});
  await page.waitForLine(/^First frame drawn$/, 60000);
  await page.waitForFrames(30, 20000);
  // The panel lays out in the letterbox (16:9, bars at the sides), y up from its bottom.
  const s = height / 720, w = height * 1280 / 720, left = (width - w) / 2;
  const at = (x, y) => [left + x, height - y];
  const c = [w / 2, height / 2];
  const tapAt = async (point) => {
    await page.touch([point]);
    await page.waitForFrames(2, 5000);
    await page.touch([]);
    await page.waitForFrames(3, 5000);
  };
  await page.touch([at(w - 23 * s, height - 23 * s)]);
  await page.waitForFrames(150, 20000);  // the gear's two seconds, and more
  await page.touch([]);
  await page.waitForFrames(3, 5000);
  for (const digit of String(gateAnswer(7))) {
    const d = Number(digit), slot = d === 0 ? 9 : d - 1;
    await tapAt(at(c[0] + (slot % 5 - 2) * 120 * s, c[1] + (slot < 5 ? -45 : -145) * s));
  }
  await tapAt(at(c[0] + 250 * s, c[1] + 48 * s));  // OK
  await tapAt(at(c[0] - 70 * s, c[1] - 261 * s));  // Progress
  await tapAt(at(c[0] - 395 * s, c[1] + 279 * s));  // Name
  const rows = ['QWERTYUIOP', "ASDFGHJKL'", 'ZXCVBNM-'];
  for (const letter of 'MIA') {
    const row = rows.findIndex((r) => r.includes(letter)), unit = rows[row].indexOf(letter);
    await tapAt(at(c[0] - 430 * s + unit * 86 * s + 43 * s, c[1] + (70 - 96 * row) * s));
  }
  if (args.picture) fs.writeFileSync(args.picture.replace(/\.png$/, '-name.png'), await page.screenshot());
  await tapAt(at(c[0] + 344 * s, c[1] - 218 * s));  // OK
  await page.until(() => page.lines.includes('Children: child 1 is named (3 characters)'), 10000)
    .catch(() => { throw new Error(`the child was not named: ${page.lines.filter((l) => /Children|gate/i.test(l)).join(' | ')}`); });
  const named = (files) => {
    const index = files['/data/children.json'];
    return index !== undefined && ['"name.1.0":77', '"name.1.1":105', '"name.1.2":97'].every((k) => atob(index).includes(k));
  };
  await page.waitFor(() => window.Module.playnestStorage && !window.Module.playnestStorage.syncing &&
                           !window.Module.playnestStorage.again && (window.Module.playnestFlushes || 0) > 0, 20000);
  if (!named(await page.dataFiles())) throw new Error('the name is not in /data/children.json');
  await page.reload();
  await page.waitForLine(/^First frame drawn$/, 60000);
  if (!named(await page.dataFiles())) throw new Error('the name was not kept over the reload');
  if (page.lines.some((l) => /name kept for child/.test(l))) throw new Error('the kept name was read as broken');
  await context.close();
});

await run('fetch-cap', async () => {
  // The gallery's fortune from this server, 256 MiB long: the browser's fetch
  // ends the transfer early (past the text's cap of 256 KiB), sends no
  // cookie or referrer, and the program goes on.
  const page = await browser.page(server.url(`/?scene=Gallery&content-host=${encodeURIComponent(server.url(''))}`));
  await page.waitForLine(/^First frame drawn$/, 60000);
  await page.until(() => fortune.closedEarly, 30000);
  // Loopback lets the browser's network layer read ahead of the page by megabytes.
  if (fortune.written > kFortuneTotal / 4) throw new Error(`${fortune.written} bytes were sent before the transfer ended`);
  if (fortune.headers.cookie || fortune.headers.referer) throw new Error(`the request carried ${JSON.stringify(fortune.headers)}`);
  await page.waitForFrames(30, 20000);
  await page.close();
});

await run('first-touch-sound', async () => {
  // Under the browser's rule, sound waits for a touch; the first touch on a
  // tile both starts it and opens the tile.
  const strict = await openBrowser({gestureForSound: true});
  const page = await strict.page(server.url('/'));
  await page.waitForLine(/^First frame drawn$/, 60000);
  const sound = () => page.page.evaluate(() => window.Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
  const before = await sound();
  await tapUntil(page, [263, 265], () => page.lines.includes('Scene loaded: PlayZoneScene'), 6, 'the Play Zone tile did not open');
  await page.until(async () => (await sound()) === 'running', 5000).catch(() => {});
  const after = await sound();
  await strict.close();
  if (before === 'running') throw new Error('sound ran before any touch: the browser does not hold it back');
  if (after !== 'running') throw new Error(`sound is "${after}" after the first touch`);
});

await run('piano-two-keys', async () => {
  // A driven clock (a 60th of a second each frame): the key's glow lasts about
  // a second of game time, which a loaded machine's slow frames would use up
  // before the picture is taken.
  const page = await browser.page(server.url('/?scene=MiniGamesHome&frame-seconds=0.0166667'));
  await page.waitForLine(/^First frame drawn$/, 60000);
  await page.waitForFrames(60, 20000);
  // The strip pans with the finger (72 pixels to a unit): the piano is 101.3 units on.
  for (let i = 0; i < 5; ++i) await page.drag([1190, 650], [90, 650], 10);
  await page.drag([800, 650], [424, 650], 10);
  await page.waitForFrames(120, 30000);
  const keys = [[237, 570], [882, 570]];  // two white keys, below the black ones
  const before = await pixelsAt(page, await page.screenshot(), keys);
  await page.touch([keys[0]]);
  await page.touch(keys);
  await page.waitForFrames(10, 20000);
  const during = await pixelsAt(page, await page.screenshot(), keys);
  await page.touch([]);
  // A sounding key glows warm: its blue falls while its red holds.
  const glowing = keys.map((_, i) => before[i][2] - during[i][2] >= 12);
  if (!glowing.every(Boolean))
    throw new Error(`keys glowing ${glowing} (before ${JSON.stringify(before)}, with two fingers ${JSON.stringify(during)})`);
  await page.close();
});

await run('hidden-tab-pauses', async () => {
  // A hidden tab gets no animation frames: the game hears of the pause at
  // once, the data is written back, and a shown tab resumes.
  const page = await browser.page(server.url('/'));
  await page.waitForLine(/^First frame drawn$/, 60000);
  const resumed = () => page.lines.filter((l) => l === 'Application Resumed').length;
  const before = await page.page.evaluate(() => window.Module.playnestFlushes || 0);
  const resumedAtStart = resumed();
  const printed = await page.hide(true);
  if (!printed.includes('Application Paused'))
    throw new Error(`the game did not hear of the pause while the tab was hidden: ${JSON.stringify(printed)}`);
  await page.waitFor((n) => (window.Module.playnestFlushes || 0) > n, 10000, before);
  await page.hide(false);
  await page.until(() => resumed() > resumedAtStart, 10000);
  await page.close();
});

await run('hub-picture', async () => {
  const out = path.join(os.tmpdir(), `playnest-web-hub-${process.pid}.png`);
  execFileSync(native, ['screenshot', '--scene', 'MenuScene', '--at', '3', '--out', out, '--size', '1280x720'],
               {timeout: 120000, stdio: 'ignore'});
  const page = await browser.page(server.url('/?seed=7'));
  await page.waitForLine(/^First frame drawn$/, 60000);
  // About the native picture's moment: three seconds of frames at the display's 60 a second.
  await page.waitForFrames(180, 60000);
  const shot = await page.screenshot();
  if (args.picture) fs.writeFileSync(args.picture, shot);
  const d = await comparePictures(page, fs.readFileSync(out), shot);
  fs.rmSync(out, {force: true});
  bench.hubPictureMeanDifference = d.mean;
  bench.hubPictureChangedShare = d.changed;
  console.log(`hub picture: mean ${d.mean.toFixed(3)}, changed ${(d.changed * 100).toFixed(2)}%`);
  if (d.mean > kMaxMeanDifference || d.changed > kMaxChangedShare)
    throw new Error(`pictures differ: mean ${d.mean.toFixed(2)} (at most ${kMaxMeanDifference}), ` +
                    `changed ${(d.changed * 100).toFixed(1)}% (at most ${kMaxChangedShare * 100}%)`);
  await page.close();
});

await browser.close();
server.close();
if (args.bench) fs.writeFileSync(args.bench, JSON.stringify(bench, null, 2) + '\n');
const failed = results.filter(([, ok]) => !ok).length;
console.log(`web tests: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed || !results.length ? 1 : 0);
