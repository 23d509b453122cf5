// The first board on a phone's network, cold: how long a player waits for it.
//
// Chromium at 390 x 844 (3 device pixels a pixel, touch), its network emulation
// "Slow 4G" (562.5 ms of latency, 180 kB/s down) and its processor slowed 4
// times; build-web/ served gzip-compressed as a host serves it; a new browser
// context for every load (an empty cache, no service worker). From navigation
// to the first board on the canvas, against a page that only paints a canvas,
// measured in the same run, loads taken in turn. The network's own limit for
// the page is the plain page's time plus the page's compressed bytes over the
// link: a page that loads in one request, all of it needed, can do no better.
//
// Usage: node benchmarks/web/phone_load.js [LOADS [FOLDER]]
//   LOADS: loads of each page (default 5); FOLDER: the published page
//   (default build-web/; another build's, to compare)
// Run by hand, after ./scripts/web.sh; it uses the web tests' puppeteer-core.
// Prints the figures; not a test.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(root, 'tests/web/node_modules/puppeteer-core'));
const engines = require(path.join(root, 'tests/web/engines'));
const loads = Number(process.argv[2] || 5);
const published = path.resolve(process.argv[3] || path.join(root, 'build-web'));

const plainPage = `<!doctype html><html><head><meta charset="utf-8"><title>plain</title>
<meta name="viewport" content="width=device-width, initial-scale=1">
<link rel="icon" href="data:,"></head><body style="margin:0">
<canvas id="canvas" width="640" height="480" style="max-width:100%"></canvas>
<script>canvas.getContext('2d').fillStyle = '#334'; canvas.getContext('2d').fillRect(0, 0, 640, 480);</script>
</body></html>`;

const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.png': 'image/png',
               '.webmanifest': 'application/manifest+json'};

// Every file gzip-compressed once, at the level a host would precompress with.
function serve() {
  const cache = new Map();
  const compressed = (file) => {
    if (!cache.has(file)) {
      const data = file === '/plain.html' ? Buffer.from(plainPage) : fs.readFileSync(path.join(published, file));
      cache.set(file, zlib.gzipSync(data, {level: 9}));
    }
    return cache.get(file);
  };
  const server = http.createServer((request, response) => {
    let file = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (file === '/')
      file = '/index.html';
    let body;
    try {
      body = compressed(path.normalize(file));
    } catch (error) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                             'Content-Encoding': 'gzip', 'Content-Length': body.length, 'Cache-Control': 'no-cache'});
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Milliseconds from navigation to the first frame of the canvas that is not
// blank (the game's first board, the plain page's paint), and the bytes that
// came over the network before it.
async function firstFrame(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
  await page.emulateNetworkConditions(puppeteer.PredefinedNetworkConditions['Slow 4G']);
  await page.emulateCPUThrottling(4);
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  const received = [];
  session.on('Network.loadingFinished', (event) => received.push({at: event.timestamp, bytes: event.encodedDataLength}));
  let started;
  session.on('Network.requestWillBeSent', (event) => {
    if (started === undefined)
      started = event.timestamp;
  });
  await page.evaluateOnNewDocument(() => {
    const look = () => {
      const canvas = document.getElementById('canvas');
      if (canvas) {
        const copy = document.createElement('canvas');
        copy.width = copy.height = 1;
        const context = copy.getContext('2d');
        context.drawImage(canvas, 116, 80, 1, 1, 0, 0, 1, 1);
        const p = context.getImageData(0, 0, 1, 1).data;
        // Not blank, and not the white that the game fills its window with first.
        if (p[3] !== 0 && (p[0] || p[1] || p[2]) && !(p[0] === 250 && p[1] === 250 && p[2] === 250)) {
          window.firstFrameAt = performance.now();
          return;
        }
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  await page.goto(url, {waitUntil: 'load', timeout: 60000});
  await page.waitForFunction(() => window.firstFrameAt !== undefined, {timeout: 60000, polling: 200});
  const at = await page.evaluate(() => window.firstFrameAt);
  const origin = await page.evaluate(() => performance.timeOrigin);
  await context.close();
  // CDP timestamps are seconds of a monotonic clock: the bytes of the requests
  // that had finished by the first frame (the navigation's start is the first request).
  const cut = started + at / 1000;
  const bytes = received.filter((r) => r.at <= cut + 0.001).reduce((sum, r) => sum + r.bytes, 0);
  return {ms: at, bytes, origin};
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
};

async function main() {
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}/`;
  // Chromium as the web tests launch it; puppeteer's own browser for the emulation.
  const chromium = await engines.launch('chromium');
  const browser = chromium.browser;
  const conditions = puppeteer.PredefinedNetworkConditions['Slow 4G'];
  console.log(`Chromium ${await browser.version()}, "Slow 4G": ${conditions.latency} ms latency, ` +
              `${(conditions.download / 1000).toFixed(1)} kB/s down; processor 4 times slower; ${loads} cold loads of each`);
  const game = [], plain = [];
  let bytes = 0;
  try {
    for (let i = 0; i < loads; ++i) {
      const p = await firstFrame(browser, base + 'plain.html');
      const g = await firstFrame(browser, base);
      plain.push(p.ms);
      game.push(g.ms);
      bytes = Math.max(bytes, g.bytes);
      console.log(`   load ${i + 1}: the page ${g.ms.toFixed(0)} ms (${g.bytes} bytes before its first board), ` +
                  `the plain page ${p.ms.toFixed(0)} ms`);
    }
  } finally {
    await chromium.close();
    server.close();
  }
  const pageBytes = zlib.gzipSync(fs.readFileSync(path.join(published, 'index.html')), {level: 9}).length;
  const limit = median(plain) + 1000 * pageBytes / conditions.download;
  const ratio = median(game) / limit;
  console.log(`first board (median): the page ${median(game).toFixed(0)} ms ` +
              `(${Math.min(...game).toFixed(0)}-${Math.max(...game).toFixed(0)}), ` +
              `the plain page ${median(plain).toFixed(0)} ms (${Math.min(...plain).toFixed(0)}-${Math.max(...plain).toFixed(0)})`);
  console.log(`index.html: ${pageBytes} bytes gzip; over the network before the first board: ${bytes} bytes`);
  console.log(`network limit (plain page + ${pageBytes} bytes at ${(conditions.download / 1000).toFixed(1)} kB/s): ` +
              `${limit.toFixed(0)} ms; the page takes ${ratio.toFixed(2)} times that (goal 1.3)`);
}

main().catch((error) => {
  console.error(error.stack);
  process.exit(1);
});
