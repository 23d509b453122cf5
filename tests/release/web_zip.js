// Serves an unpacked web zip of a release on 127.0.0.1, as any static host
// would, and waits (at most 10 s) for its page to draw a first board in
// headless Chromium, driven as the web tests drive it (../web/engines.js):
// every cell a tile or an empty cell, with a tile among them, and nothing in
// the console.
//
// Usage: node web_zip.js PAGE-DIR TILE-RGB EMPTY-RGB
//   TILE-RGB, EMPTY-RGB: the colours of box.png and alphabox.png at the point
//   of a cell that frames.js samples, as "r,g,b".
'use strict';

const http = require('http');
const fs = require('fs');
const path = require('path');
const engines = require('../web/engines');
const frames = require('../web/frames');

const [dir, tile, empty] = process.argv.slice(2);
const types = {'.html': 'text/html', '.js': 'text/javascript', '.webmanifest': 'application/manifest+json',
               '.png': 'image/png'};
const drawn = (board) => /^[T.]*T[T.]*$/.test(board);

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
  const browser = await engines.launch('chromium');
  let board = '', written = {lines: [], errors: []};
  try {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    for (let i = 0; i < 100 && !drawn(board); ++i) {
      await new Promise((resolve) => setTimeout(resolve, 100));
      board = frames.boardOf(await page.grab(), tile, empty);
    }
    written = await page.console();
    await page.close();
  } finally {
    await browser.close();
    server.close();
  }
  const problems = written.lines.concat(written.errors);
  const ok = drawn(board) && problems.length === 0;
  console.log(`${ok ? 'ok' : 'FAIL'}: the page of ${dir} drew the board ${board}` +
              `${problems.length ? '; its console: ' + problems.join(' | ') : ''}`);
  process.exit(ok ? 0 : 1);
}

main().catch((error) => {
  console.log(`FAIL: ${error.stack}`);
  process.exit(1);
});
