// Serves an unpacked web zip of a release on 127.0.0.1, as any static host
// would, and waits (at most 10 s) for its page to draw a first board in
// headless Chromium: every cell a tile or an empty cell, with a tile among
// them, and nothing in the console.
//
// Usage: node web_zip.js PAGE-DIR TILE-RGB EMPTY-RGB
//   TILE-RGB, EMPTY-RGB: the colours of box.png and alphabox.png at the point
//   of a cell that frames.js samples, as "r,g,b".
'use strict';

const http = require('http');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('../web/node_modules/puppeteer-core');
const frames = require('../web/frames');

const [dir, tile, empty] = process.argv.slice(2);
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.ttf': 'font/ttf'};

async function main() {
  const server = http.createServer((request, response) => {
    let file = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (file.endsWith('/'))
      file += 'index.html';
    fs.readFile(path.join(dir, path.normalize(file)), (error, data) => {
      response.writeHead(error ? 404 : 200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
      response.end(error ? undefined : data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'slidix-release-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  let board = '', problems = [];
  try {
    const page = await browser.newPage();
    page.on('console', (message) => problems.push(`console: ${message.text()}`));
    page.on('pageerror', (error) => problems.push(`error: ${error.message}`));
    await page.goto(`http://127.0.0.1:${server.address().port}/`, {waitUntil: 'load'});
    for (let i = 0; i < 100 && !/^[T.]*T[T.]*$/.test(board); ++i) {
      await new Promise((resolve) => setTimeout(resolve, 100));
      const base64 = await page.evaluate(() => {
        const source = document.querySelector('canvas');
        const copy = document.createElement('canvas');
        copy.width = source.width;
        copy.height = source.height;
        const context = copy.getContext('2d', {willReadFrequently: true});
        context.drawImage(source, 0, 0);
        const data = context.getImageData(0, 0, copy.width, copy.height).data;
        let text = '';
        for (let j = 0; j < data.length; j += 4)
          text += String.fromCharCode(data[j], data[j + 1], data[j + 2]);
        return btoa(text);
      });
      board = frames.boardOf(Buffer.from(base64, 'base64'), tile, empty);
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  const ok = /^[T.]*T[T.]*$/.test(board) && problems.length === 0;
  console.log(`${ok ? 'ok' : 'FAIL'}: the page of ${dir} drew the board ${board}${problems.length ? '; ' + problems.join('; ') : ''}`);
  process.exit(ok ? 0 : 1);
}

main().catch((error) => {
  console.log(`FAIL: ${error.stack}`);
  process.exit(1);
});
