// The built site's own rows (build-web/site, as ./dev web leaves it): bytes a
// static server sends until the program's first hub frame and in all, once
// the worker has cached everything (text, the program and playnest.data
// compressed with gzip, as such a server sends them).
//
//   PLAYNEST_WEB_SITE=build-web/site node bench/web_real_site.mjs [repetitions]
import path from "node:path";
import { launch, serve, visit } from "../tests/web/offline/site.mjs";

const site = path.resolve(process.env.PLAYNEST_WEB_SITE || "build-web/site");
const repetitions = Number(process.argv[2] || 3);

function median(xs) {
  const s = xs.slice().sort((a, b) => a - b);
  return s[s.length >> 1];
}

const rows = { first: [], all: [], ms: [] };
const server = await serve(site);
try {
  for (let i = 0; i < repetitions; i++) {
    const browser = await launch();
    try {
      server.sent = 0;
      const page = await visit(browser);
      const start = Date.now();
      await page.goto(server.url, { waitUntil: "domcontentloaded" });
      await page.line("First frame drawn");
      rows.ms.push(Date.now() - start);
      rows.first.push(server.sent);
      await page.line("playnest offline: cached");
      rows.all.push(server.sent);
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.close();
}
const mb = (b) => (b / 1e6).toFixed(2) + " MB";
console.log(`| row (${site}) | median of ${repetitions} |`);
console.log("|---|---|");
console.log(`| bytes sent until the first hub frame | ${mb(median(rows.first))} |`);
console.log(`| bytes sent in all (everything cached) | ${mb(median(rows.all))} |`);
console.log(`| first hub frame, cold cache | ${median(rows.ms)} ms |`);
