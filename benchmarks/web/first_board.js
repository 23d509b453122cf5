// From navigation to the first board, in each browser engine, beside two
// floors measured in the same run and the same browser:
//   - a page that only paints a canvas of the game's size;
//   - a minimal Emscripten SDL 1.2 page (minimal_sdl_page.c), built with the
//     game's page rules: it loads the same files (the packed pictures and the
//     font) and draws the background;
//   - the same program built as Emscripten builds any SDL page (its minimal
//     shell, the pictures and the font in a packed index.data), the floor as
//     an SDL page without the game's page comes.
// Each load is a new page (a new tab; in WebKit, the one window navigated
// anew), and every file is served with "Cache-Control: no-store", so each load
// fetches everything over 127.0.0.1 as a first visit does. Each new page shows a
// blank page of the same server first, and the load starts once the browser's
// processes have gone quiet (first_frame.js). The pages take
// turns, load after load, so that the machine's noise falls on all of them.
// Prints each page's median and range; not a test, nothing fails on a figure.
//
// Usage: node benchmarks/web/first_board.js [LOADS [ENGINE...]]
//   LOADS: loads of each page in each engine (default 9)
//   ENGINE: chromium, firefox, webkit (default: all three)
// Installs what is missing and builds the pages first (scripts/web.sh, then the
// minimal page's target).
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const {spawnSync} = require('child_process');

const root = path.resolve(__dirname, '../..');
const tests = path.join(root, 'tests/web');
const engines = require(path.join(tests, 'engines'));
const {firstFrames, median} = require(path.join(tests, 'first_frame'));

const loads = Number(process.argv[2] || 9);
const engineNames = process.argv.length > 3 ? process.argv.slice(3) : engines.names;

function build() {
  const run = (command, args, env) => {
    const result = spawnSync(command, args, {stdio: ['ignore', 'ignore', 'inherit'], env: {...process.env, ...env}});
    if (result.status !== 0)
      throw new Error(`${command} ${args.join(' ')} failed`);
  };
  // The other two engines, as tests/web/run.sh installs them (web.sh installs Chromium).
  run('bash', ['-c', `. "${root}/scripts/setup.sh" && need_packages firefox-esr webkit2gtk-driver xvfb`]);
  run(path.join(root, 'scripts/web.sh'), []);
  // As web.sh builds: Debian's Emscripten with its frozen cache.
  run('cmake', ['--build', path.join(root, 'build-emscripten'), '--target', 'minimal_sdl_page', 'minimal_sdl_page_plain'],
      {EM_CACHE: '/usr/share/emscripten/cache', EM_FROZEN_CACHE: '1', EMSDK_PYTHON: '/usr/bin/python3',
       NODE_PATH: '/usr/share/nodejs'});
}

const blankPage = '<!doctype html><title>blank</title><link rel="icon" href="data:,">';

const plainPage = `<!doctype html><html><head><meta charset="utf-8"><title>plain</title>
<link rel="icon" href="data:,"></head><body style="margin:0">
<canvas id="canvas" width="640" height="480"></canvas>
<script>canvas.getContext('2d').fillStyle = '#334'; canvas.getContext('2d').fillRect(0, 0, 640, 480);</script>
</body></html>`;

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.ttf': 'font/ttf', '.data': 'application/octet-stream'};

// /game/ is build-web/, /minimal/ the minimal SDL page, /emscripten/ the same
// built as Emscripten builds it, /plain.html the plain page, /blank.html what
// each new page shows before its load.
async function serve() {
  const built = path.join(root, 'build-emscripten/benchmarks/web');
  const folders = {game: path.join(root, 'build-web'), minimal: path.join(built, 'page'),
                   emscripten: path.join(built, 'page-plain')};
  const server = http.createServer((request, response) => {
    const address = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const headers = {'Cache-Control': 'no-store'};
    if (address === '/plain.html' || address === '/blank.html') {
      response.writeHead(200, {...headers, 'Content-Type': 'text/html'});
      response.end(address === '/plain.html' ? plainPage : blankPage);
      return;
    }
    const match = /^\/(game|minimal|emscripten)\/(.*)$/.exec(address);
    const file = match && path.join(folders[match[1]], path.normalize(match[2] || 'index.html'));
    fs.readFile(file || '', (error, data) => {
      if (error) {
        response.writeHead(404, headers);
        response.end();
        return;
      }
      response.writeHead(200, {...headers, 'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {server, url: `http://127.0.0.1:${server.address().port}/`};
}

// The probe's point: a cell of the first board (the game), the background
// there (the minimal page), the plain page's paint.
const probe = {x: 116, y: 80};

async function main() {
  build();
  const {server, url} = await serve();
  const settle = `${url}blank.html`;
  const pages = [['the game', `${url}game/`], ['minimal SDL page', `${url}minimal/`],
                 ['minimal SDL page, built as Emscripten builds it', `${url}emscripten/`],
                 ['plain canvas page', `${url}plain.html`]];
  console.log(`From navigation to the first frame on the canvas, ms: median (range) of ${loads} loads each`);
  try {
    for (const engine of engineNames) {
      const browser = await engines.launch(engine);
      const times = pages.map(() => []);
      try {
        // One load of each to warm the browser itself up, not counted.
        for (const [, address] of pages)
          await firstFrames(browser, address, probe, 1, {settle});
        // Each round starts one page further on: a page's place in the round
        // moves its time (in WebKit a page loaded just after the game's took
        // some 10 ms longer than the same page loaded first), so each page
        // takes every place in turn.
        for (let i = 0; i < loads; ++i) {
          for (let k = 0; k < pages.length; ++k) {
            const p = (i + k) % pages.length;
            times[p].push(...await firstFrames(browser, pages[p][1], probe, 1, {settle}));
          }
        }
      } finally {
        await browser.close();
      }
      const figure = (values) => `${median(values).toFixed(0)} (${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)})`;
      const [game, minimal, emscripten, plain] = times;
      const ratio = (floor) => (median(game) / median(floor)).toFixed(2);
      // The same, round by round: the machine's slow drifts fall on both loads of a round.
      const paired = (floor) => median(game.map((time, i) => time / floor[i])).toFixed(2);
      console.log(`${engine.padEnd(9)} the game ${figure(game)}, minimal SDL page ${figure(minimal)}, ` +
                  `as Emscripten builds it ${figure(emscripten)}, plain canvas page ${figure(plain)}; ` +
                  `game / minimal ${ratio(minimal)} (round by round ${paired(minimal)}), ` +
                  `game / as Emscripten builds it ${ratio(emscripten)}`);
    }
  } finally {
    server.close();
  }
}

main().catch((error) => {
  console.error(error.stack);
  process.exit(1);
});
