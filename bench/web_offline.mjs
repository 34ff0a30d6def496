// The offline site's rows: bytes sent until the first hub frame and in all
// (as a static server sends them, text and the program compressed with gzip),
// and the first hub frame's time from a cold cache and from a warm one.
// With PLAYNEST_WEB_SITE pointing at a built site (build-web/site), its
// program files are part of the site and fetched before the first frame.
//
//   node bench/web_offline.mjs [repetitions]
import fs from "node:fs";
import path from "node:path";
import { launch, makeSite, removeSite, serve, visit } from "../tests/web/offline/site.mjs";

const repetitions = Number(process.argv[2] || 5);
const program = process.env.PLAYNEST_WEB_SITE
  ? ["playnest.wasm", "playnest.js"].filter((f) => fs.existsSync(path.join(process.env.PLAYNEST_WEB_SITE, f)))
  : [];
const site = makeSite((dir) => {
  for (const f of program) fs.copyFileSync(path.join(process.env.PLAYNEST_WEB_SITE, f), path.join(dir, f));
});
const query = program.map((f) => "program=" + encodeURIComponent(f)).join("&");

function median(xs) {
  const s = xs.slice().sort((a, b) => a - b);
  return s[s.length >> 1];
}

async function firstFrame(browser, server) {
  const page = await visit(browser);
  const start = Date.now();
  const sentBefore = server.sent;
  await page.goto(server.url + (query ? "?" + query : ""), { waitUntil: "domcontentloaded" });
  await page.line("first hub frame");
  const ms = Date.now() - start;
  return { page, ms, sent: server.sent - sentBefore };
}

const rows = { cold: [], warm: [], firstBytes: [], allBytes: [] };
const server = await serve(site);
try {
  for (let i = 0; i < repetitions; i++) {
    const browser = await launch();
    try {
      server.sent = 0;
      const cold = await firstFrame(browser, server);
      rows.cold.push(cold.ms);
      rows.firstBytes.push(cold.sent);
      await cold.page.line("playnest offline: cached");
      rows.allBytes.push(server.sent);
      await cold.page.close();
      const warm = await firstFrame(browser, server);
      rows.warm.push(warm.ms);
      await warm.page.close();
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.close();
  removeSite(site);
}
const mb = (b) => (b / 1e6).toFixed(2) + " MB";
console.log(`| row | median of ${repetitions} |`);
console.log("|---|---|");
console.log(`| program files in the site | ${program.length ? program.join(", ") : "none (stand-in program only)"} |`);
console.log(`| bytes sent until the first hub frame | ${mb(median(rows.firstBytes))} |`);
console.log(`| bytes sent in all (everything cached) | ${mb(median(rows.allBytes))} |`);
console.log(`| first hub frame, cold cache | ${median(rows.cold)} ms |`);
console.log(`| first hub frame, warm cache (served by the worker) | ${median(rows.warm)} ms |`);
