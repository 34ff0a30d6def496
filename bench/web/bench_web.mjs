// The browser's rows: bytes of the program and of the packed assets, page
// load to the first hub frame from a local server, and the time of the
// program's own pass (events, one runtime frame, its drawing) per scene in
// headless chromium: median and 99th percentile over a run of frames.
//   node bench_web.mjs --site DIR [--out FILE.json] [--frames N] [--loads N]
import fs from 'node:fs';
import path from 'node:path';

import {openBrowser, serveSite} from '../../tests/web/browser.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) => {
  if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1]]);
  return pairs;
}, []));
const site = args.site;
const frames = Number(args.frames || 240);
const loads = Number(args.loads || 3);
const scenes = ['MenuScene', 'PlayZoneScene', 'PlayRoomHome', 'AirHockeyHome', 'BasketBallHome', 'BowlingHome',
                'FootballHome', 'PaintingHome', 'DartHome', 'CartoonHome', 'MathQuiz', 'Gallery'];

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
const bytes = (f) => fs.statSync(path.join(site, f)).size;
const rows = {wasmBytes: bytes('playnest.wasm'), jsBytes: bytes('playnest.js'), assetBytes: bytes('playnest.data')};

const server = await serveSite(site);
const browser = await openBrowser();
const firsts = [];
for (let i = 0; i < loads; ++i) {
  const started = Date.now();
  const page = await browser.page(server.url('/'));
  await page.waitForLine(/^First frame drawn$/, 120000);
  firsts.push(Date.now() - started);
  await page.close();
}
rows.firstHubFrameMs = firsts.sort((a, b) => a - b)[Math.floor(firsts.length / 2)];
rows.frameMs = {};
for (const scene of scenes) {
  const page = await browser.page(server.url(`/?scene=${scene}&seed=7`));
  await page.waitForLine(/^First frame drawn$/, 120000);
  await page.waitForFrames(60, 60000);
  await page.page.evaluate(() => { window.Module.playnestFrameTimes = []; });
  await page.until(() => page.page.evaluate((n) => window.Module.playnestFrameTimes.length >= n, frames), 120000);
  const times = (await page.page.evaluate(() => window.Module.playnestFrameTimes)).sort((a, b) => a - b);
  rows.frameMs[scene] = {median: +quantile(times, 0.5).toFixed(2), p99: +quantile(times, 0.99).toFixed(2)};
  await page.close();
}
await browser.close();
server.close();

console.log(`| row | value |\n|---|---|`);
console.log(`| WebAssembly bytes | ${rows.wasmBytes} |\n| JavaScript bytes | ${rows.jsBytes} |\n| packed asset bytes | ${rows.assetBytes} |`);
console.log(`| page load to first hub frame (median of ${loads}) | ${rows.firstHubFrameMs} ms |`);
for (const [scene, t] of Object.entries(rows.frameMs)) console.log(`| frame ${scene} median / p99 | ${t.median} / ${t.p99} ms |`);
if (args.out) fs.writeFileSync(args.out, JSON.stringify(rows, null, 2) + '\n');
