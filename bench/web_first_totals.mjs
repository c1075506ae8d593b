// The browser edition's start: how long after the navigation began the page shows the first
// totals of an estimate opened from a link (the page's "kalmir-first-totals" mark), in
// headless Chromium, the site served over 127.0.0.1. Each run is a fresh page with the cache
// off, so that the engine is fetched, compiled and started every time. Prints the figures;
// the goal (200 ms) is reported, never asserted.
//   KALMIR_SITE=build-web/site node bench/web_first_totals.mjs   (or scripts/web bench)
// RUNS sets the number of page loads (default 30). Also the size budget: what the page loads,
// gzip, against 250 KB.
import fs from 'node:fs';
import zlib from 'node:zlib';
import {launch, serve, site} from '../web/tests/helpers.mjs';

const runs = Number(process.env.RUNS || 30);
const goal = 200;
// A mid-sized Interchange Node estimate, as a colleague's link brings it.
const link = '#icn&48=300&50=4000&49=250&51=3500';

const server = await serve();
const browser = await launch();
const sample = {mark: [], load: [], engine: []};
const loaded = new Set();
try {
  for (let i = 0; i < runs; ++i) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    // The files fetched from the server (the engine's WebAssembly is inside kalmir.js).
    page.on('request', (r) => {
      if (r.url().startsWith(server.url)) loaded.add(new URL(r.url()).pathname);
    });
    await page.goto(server.url + link, {waitUntil: 'load'});
    await page.waitForSelector('html[data-ready]');
    const t = await page.evaluate(() => {
      const [mark] = performance.getEntriesByName('kalmir-first-totals');
      const [nav] = performance.getEntriesByType('navigation');
      return {
        ready: document.documentElement.dataset.ready,
        mark: mark?.startTime,
        load: nav.loadEventStart,
        responseEnd: nav.responseEnd,
        shown: document.getElementById('main-totals').textContent,
      };
    });
    if (t.ready !== 'true' || t.mark === undefined || !t.shown)
      throw new Error('the page showed no totals: ' + JSON.stringify(t));
    sample.mark.push(t.mark);
    sample.load.push(t.load);
    sample.engine.push(t.mark - t.responseEnd);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}

const sorted = (a) => [...a].sort((x, y) => x - y);
const median = (a) => {
  const s = sorted(a);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const f = (v) => v.toFixed(1).padStart(7);
const row = (name, a) => `${name.padEnd(52)}${f(median(a))}${f(sorted(a)[0])}${f(sorted(a).at(-1))}`;
console.log(`${runs} page loads in headless Chromium, milliseconds since the navigation began`);
console.log(`${''.padEnd(52)}${'median'.padStart(7)}${'min'.padStart(7)}${'max'.padStart(7)}`);
console.log(row('first totals shown (kalmir-first-totals)', sample.mark));
console.log(row('the load event', sample.load));
console.log(row('first totals after the last byte of the page', sample.engine));
const m = median(sample.mark);
console.log(`goal: first totals within ${goal} ms of the page load: ${m <= goal ? 'met' : 'NOT met'} (median ${m.toFixed(1)} ms)`);
let gzipped = 0;
for (const name of loaded) {
  const file = name === '/' ? 'index.html' : name.slice(1);
  gzipped += zlib.gzipSync(fs.readFileSync(`${site}/${file}`), {level: 9}).length;
}
console.log(`size: what the page loads (${[...loaded].sort().join(' ')}) is ${(gzipped / 1000).toFixed(1)} KB gzip, ` +
            `the budget 250 KB: ${gzipped <= 250000 ? 'met' : 'NOT met'}`);
