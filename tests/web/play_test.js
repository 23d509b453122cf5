// Plays the web page in headless Chromium, as a player meets it, and compares
// it with the desktop game.
//
// Usage: node play_test.js FRAMES
//   FRAMES: the desktop's frames and plans, made by native_frames.sh
// The published page (build-web/) is served by `scripts/web.sh --serve`; the
// test page (build-web-test/: the same game, whose random draws and data files
// are chosen here) by a small server of this program. Prints one line per check
// and the figures, and ends with "N passed, N failed"; exits 1 on any failure.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {spawn} = require('child_process');
const puppeteer = require('puppeteer-core');
const frames = require('./frames');

const root = path.resolve(__dirname, '../..');
const framesDir = process.argv[2];
const caption = 'Slidix      By Velmorin';

let passed = 0, failed = 0;
function check(description, ok, detail = '') {
  if (ok) {
    ++passed;
    console.log(`ok: ${description}`);
  } else {
    ++failed;
    console.log(`FAIL: ${description}${detail ? ': ' + detail : ''}`);
  }
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const readFrame = (name) => fs.readFileSync(path.join(framesDir, `${name}.rgb`));
const readWords = (name) => fs.readFileSync(path.join(framesDir, name), 'utf8').trim().split(/\s+/);

// --- Serving ------------------------------------------------------------------

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.ttf': 'font/ttf', '.data': 'application/octet-stream'};

// A static server for `dir` on 127.0.0.1; `extra` maps paths to contents.
async function serveDirectory(dir, extra = {}) {
  const server = http.createServer((request, response) => {
    let file = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (file === '/')
      file = '/index.html';
    if (extra[file] !== undefined) {
      response.writeHead(200, {'Content-Type': 'text/html'});
      response.end(extra[file]);
      return;
    }
    fs.readFile(path.join(dir, path.normalize(file)), (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {server, url: `http://127.0.0.1:${server.address().port}/`};
}

// `scripts/web.sh --serve` on a free port: resolves to its process and address.
function servePublished() {
  return new Promise((resolve, reject) => {
    const child = spawn(path.join(root, 'scripts/web.sh'), ['--serve'],
                        {env: {...process.env, PORT: '0'}, stdio: ['ignore', 'pipe', 'ignore']});
    let output = '';
    const timer = setTimeout(() => reject(new Error(`web.sh --serve printed no address: ${output}`)), 120000);
    child.stdout.on('data', (data) => {
      output += data;
      const match = /served at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(output);
      if (match) {
        clearTimeout(timer);
        resolve({child, url: match[1], output});
      }
    });
    child.on('exit', (status) => reject(new Error(`web.sh --serve ended with ${status}: ${output}`)));
  });
}

// A page with nothing but a canvas of the game's size, painted once: the floor
// of the figures.
const plainPage = `<!doctype html><html><head><meta charset="utf-8"><title>plain</title>
<link rel="icon" href="data:,"></head><body style="margin:0">
<canvas id="canvas" width="640" height="480"></canvas>
<script>canvas.getContext('2d').fillStyle = '#334'; canvas.getContext('2d').fillRect(0, 0, 640, 480);</script>
</body></html>`;

// --- The browser ----------------------------------------------------------------

async function launch() {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'slidix-chromium-')),
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--window-size=800,600'],
  });
}

// Opens `url` in a new page; `test` becomes window.slidixTest before the page's
// scripts run (draws, after, missing: see test_hooks.js). Everything the page
// writes to its console is kept in page.lines, its errors in page.errors.
async function open(browser, url, test) {
  const page = await browser.newPage();
  await page.setViewport({width: 800, height: 600});
  page.lines = [];
  page.errors = [];
  page.on('console', (message) => {
    page.lines.push(message.text());
    if (message.type() === 'error')
      page.errors.push(message.text());
  });
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.on('requestfailed', (request) => page.errors.push(`${request.url()}: ${request.failure().errorText}`));
  if (test)
    await page.evaluateOnNewDocument((t) => { window.slidixTest = t; }, test);
  await page.goto(url, {waitUntil: 'load'});
  return page;
}

// The canvas as raw RGB, read through a copy so that the game's own canvas is
// never read back (which Chromium would warn about in the console).
async function grab(page) {
  const base64 = await page.evaluate(() => {
    const source = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = source.width;
    copy.height = source.height;
    const context = copy.getContext('2d', {willReadFrequently: true});
    context.drawImage(source, 0, 0);
    const data = context.getImageData(0, 0, copy.width, copy.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 4)
      text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// Cell colours from the desktop's bare first board: (0,0) empty, (0,1) a tile.
let tileColour, emptyColour;
const boardOf = (frame) => frames.boardOf(frame, tileColour, emptyColour);

// Waits (at most 5 s) until the canvas satisfies `test`; returns the last frame.
async function frameWhen(page, test) {
  let frame;
  for (let i = 0; i < 50; ++i) {
    frame = await grab(page);
    if (test(frame))
      return frame;
    await sleep(100);
  }
  return frame;
}
const boardIs = (expected) => (frame) => boardOf(frame) === expected;
const covered = (frame) => boardOf(frame).includes('?');
const drawn = (frame) => !boardOf(frame).includes('?');

// True while the program sleeps in its event wait: Asyncify then holds its
// put-aside stack. After main has returned it holds none.
const waiting = (page) => page.evaluate(() => Asyncify.currData !== null);

async function key(page, name) {
  await page.keyboard.press(name);
  await sleep(30);
}
// Clicks on the canvas at (x, y) of the canvas.
async function clickCanvas(page, x, y, button = 'left') {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {left: r.left, top: r.top};
  });
  await page.mouse.click(box.left + x, box.top + y, {button});
}

function sameFrame(a, b) {
  return a.equals(b);
}

// Opaque pictures are drawn exactly; the translucent end pictures are blended by
// the canvas, whose premultiplied alpha rounds differently from SDL's blend.
const blendTolerance = 2;

function compare(description, web, nativeName, bareName, pictureTolerance = 0) {
  const report = [];
  const faults = frames.compareFrames(web, readFrame(nativeName), bareName ? readFrame(bareName) : null,
                                      pictureTolerance, report);
  for (const line of report)
    console.log(`   ${line}`);
  check(description, faults.length === 0, faults.join('; '));
}

// --- The checks -----------------------------------------------------------------

async function publishedPage(browser, url) {
  const page = await open(browser, url);
  const first = await frameWhen(page, drawn);
  check('the published page draws a first board', drawn(first) && boardOf(first).includes('T'), boardOf(first));
  const shown = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return {
      title: document.querySelector('title').textContent,
      shownTitle: document.title,
      focused: document.activeElement === canvas,
      size: `${canvas.width}x${canvas.height}`,
      box: `${box.width}x${box.height}`,
      testSeam: typeof Module.scriptedRand !== 'undefined',
    };
  });
  check('the caption is the page title, blanks and all', shown.title === caption, JSON.stringify(shown.title));
  check('the keyboard focus is on the canvas as the page opens', shown.focused);
  check('the canvas has the background\'s size, unscaled', shown.size === '640x480' && shown.box === '640x480',
        `${shown.size}, shown ${shown.box}`);
  check('the published page carries no test seam', !shown.testSeam);

  // Arrow keys play and never scroll, even on a page taller than the window.
  await page.evaluate(() => {
    const filler = document.createElement('div');
    filler.style.height = '3000px';
    document.body.appendChild(filler);
    document.documentElement.style.overflow = document.body.style.overflow = 'auto';
  });
  for (const name of ['ArrowDown', 'ArrowDown', 'ArrowRight', 'ArrowUp', 'ArrowLeft', 'ArrowDown'])
    await key(page, name);
  const scrolled = await page.evaluate(() => window.scrollY);
  check('arrow keys do not scroll the page', scrolled === 0, `scrolled to ${scrolled}`);
  check('the published page writes nothing to its console', page.lines.length === 0 && page.errors.length === 0,
        JSON.stringify(page.lines.concat(page.errors)));
  // The page is one file; its manifest, served as such, makes it installable.
  const manifestType = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.headers.get('Content-Type')));
  check('web.sh --serve serves the web app manifest as such', manifestType === 'application/manifest+json', manifestType);
  await page.close();
}

// A first board of two 2s; nothing appears after it.
async function twoTiles(browser, url) {
  const page = await open(browser, url, {draws: readWords('two.draws').map(Number)});
  const first = await frameWhen(page, drawn);
  check('first board of the chosen draws', boardOf(first) === '.T.T............', boardOf(first));
  compare('the first board matches the desktop\'s frame', first, 'two.first', 'two.first.bare');

  // Other keys, motion and clicks: a redraw of the same board.
  for (const name of ['KeyA', 'Space', 'Escape', 'Enter', 'Tab', 'ShiftLeft'])
    await key(page, name);
  await page.mouse.move(400, 300);
  await page.mouse.move(100, 100);
  await clickCanvas(page, 50, 450);
  await clickCanvas(page, 300, 200, 'right');
  await page.mouse.wheel({deltaY: 100});
  await sleep(300);
  const after = await grab(page);
  check('other keys, motion, clicks and the wheel change nothing', sameFrame(first, after));
  check('the game still waits for a turn', await waiting(page));
  const focused = await page.evaluate(() => document.activeElement === document.getElementById('canvas'));

  // Left merges the two 2s into a 4 in the corner; Right, Down and Up carry it round.
  let frame;
  for (const [name, expected] of [['ArrowLeft', 'T...............'], ['ArrowRight', '...T............'],
                                  ['ArrowDown', '...............T'], ['ArrowUp', '...T............'],
                                  ['ArrowLeft', 'T...............']]) {
    await key(page, name);
    frame = await frameWhen(page, boardIs(expected));
    check(`after ${name}`, boardOf(frame) === expected, `${boardOf(frame)}${focused ? '' : ' (the Tab key took the focus away)'}`);
  }
  compare('the merged 4 matches the desktop\'s frame', frame, 'two.left', 'two.left.bare');
  check('no error in the console', page.errors.length === 0, page.errors.join(' | '));
  await page.close();
}

// Every draw 0: sixteen 4s, and the first Left loses.
async function lostGame(browser, url) {
  const page = await open(browser, url, {after: 0});
  const first = await frameWhen(page, drawn);
  check('a full first board', boardOf(first) === 'TTTTTTTTTTTTTTTT', boardOf(first));
  compare('the full board matches the desktop\'s frame', first, 'lost.first', 'lost.first.bare');
  await key(page, 'ArrowLeft');
  const lost = await frameWhen(page, covered);
  await sleep(200);
  const end = await grab(page);
  compare('the loss picture over the last board matches the desktop\'s frame', end, 'lost.end', null, blendTolerance);
  check('the loss picture stays up', sameFrame(lost, end));

  for (const name of ['ArrowLeft', 'ArrowUp', 'Space', 'KeyX'])
    await key(page, name);
  await sleep(300);
  check('keys leave the loss picture up', sameFrame(end, await grab(page)) && await waiting(page));
  await clickCanvas(page, 320, 240);
  await sleep(300);
  check('a click goes on to the last wait, which leaves the frame as it is',
        await waiting(page) && sameFrame(end, await grab(page)));
  await key(page, 'KeyX');
  await sleep(300);
  check('a key press in the last wait ends the program, leaving its last frame',
        !(await waiting(page)) && sameFrame(end, await grab(page)));
  check('no error in the console', page.errors.length === 0, page.errors.join(' | '));
  await page.close();
}

// A won game, planned by plan_win with the game's own rules.
async function wonGame(browser, url) {
  const page = await open(browser, url, {draws: readWords('won.draws').map(Number)});
  await frameWhen(page, drawn);
  for (const name of readWords('won.keys'))
    await key(page, `Arrow${name}`);
  await frameWhen(page, covered);
  await sleep(300);
  const end = await grab(page);
  compare('the win picture over the winning board matches the desktop\'s frame', end, 'won.end', null, blendTolerance);
  const used = await page.evaluate(() => [Module.scriptedRand.next, Module.scriptedRand.calls]);
  const planned = readWords('won.draws').length;
  check('every planned draw was used, and no other', used[0] === planned && used[1] === planned, `${used} of ${planned}`);
  await clickCanvas(page, 320, 240, 'right');
  await sleep(300);
  check('a click goes on to the last wait', await waiting(page));
  await clickCanvas(page, 320, 240);
  await sleep(300);
  check('a click in the last wait ends the program, leaving its last frame',
        !(await waiting(page)) && sameFrame(end, await grab(page)));
  check('no error in the console', page.errors.length === 0, page.errors.join(' | '));
  await page.close();
}

// A missing picture: its French message reaches the page's output and the game
// goes on as on the desktop.
async function missingPictures(browser, url) {
  const cases = [
    {file: 'alphabox.png', test: {draws: readWords('two.draws').map(Number)},
     play: async (page) => {
       const first = await frameWhen(page, (f) => boardOf(f).replace(/\?/g, '.') === '.T.T............');
       // Without the empty cell's picture the empty cells show the background.
       check('without alphabox.png the tiles are drawn, the empty cells are not',
             boardOf(first) === '?T?T????????????', boardOf(first));
       await key(page, 'ArrowLeft');
       const left = await frameWhen(page, (f) => boardOf(f) === 'T???????????????');
       check('and the arrow keys play', boardOf(left) === 'T???????????????', boardOf(left));
     }},
    {file: 'loose.png', test: {after: 0},
     play: async (page) => {
       await frameWhen(page, drawn);
       await key(page, 'ArrowLeft');
       await sleep(300);
       const end = await grab(page);
       check('without loose.png a lost game shows its last board and no picture', drawn(end), boardOf(end));
       await clickCanvas(page, 320, 240);
       await sleep(300);
       check('and a click still goes on to the last wait', await waiting(page));
     }},
  ];
  for (const {file, test, play} of cases) {
    const page = await open(browser, url, {...test, missing: [file]});
    await play(page);
    const message = `Impossible de charger " ${file} "`;
    check(`the message for a missing ${file} reaches the page's output`, page.lines.includes(message),
          JSON.stringify(page.lines));
    check(`the message comes once, and no error, with ${file} missing`,
          page.lines.filter((line) => line === message).length === 1 && page.errors.length === 0,
          JSON.stringify(page.lines));
    await page.close();
  }
}

// --- Figures --------------------------------------------------------------------

// Main-thread processor time of a page left alone for 5 s, from the browser's
// own metrics (thread time of the page's tasks).
async function idleTime(browser, url, test) {
  const page = await open(browser, url, test);
  await frameWhen(page, drawn);
  await sleep(1000);
  const session = await page.createCDPSession();
  await session.send('Performance.enable', {timeDomain: 'threadTicks'});
  const metric = async () => {
    const {metrics} = await session.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
  const before = await metric();
  await sleep(5000);
  const spent = (await metric()) - before;
  await page.close();
  return 1000 * spent;
}

// Milliseconds from the start of navigation to the first drawn frame (a cell
// of the board, or the plain page's paint, on the canvas), median of 3 loads.
async function firstFrame(browser, url, probe) {
  const times = [];
  for (let i = 0; i < 3; ++i) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument((x, y) => {
      const look = () => {
        const canvas = document.getElementById('canvas');
        if (canvas) {
          const copy = document.createElement('canvas');
          copy.width = copy.height = 1;
          const context = copy.getContext('2d');
          context.drawImage(canvas, x, y, 1, 1, 0, 0, 1, 1);
          const p = context.getImageData(0, 0, 1, 1).data;
          if (p[3] !== 0 && (p[0] || p[1] || p[2])) {
            window.firstFrameAt = performance.now();
            return;
          }
        }
        requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    }, probe.x, probe.y);
    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction(() => window.firstFrameAt !== undefined, {timeout: 10000});
    times.push(await page.evaluate(() => window.firstFrameAt));
    await page.close();
  }
  times.sort((a, b) => a - b);
  return times[1];
}

function sizes(dir) {
  const lines = [];
  let plain = 0, packed = 0;
  for (const name of fs.readdirSync(dir, {recursive: true}).sort()) {
    if (fs.statSync(path.join(dir, name)).isDirectory())
      continue;
    const data = fs.readFileSync(path.join(dir, name));
    const gzip = zlib.gzipSync(data, {level: 9}).length;
    plain += data.length;
    packed += gzip;
    lines.push(`   ${name.padEnd(20)} ${String(data.length).padStart(8)} ${String(gzip).padStart(8)}`);
  }
  lines.push(`   ${'total'.padEnd(20)} ${String(plain).padStart(8)} ${String(packed).padStart(8)}`);
  return lines;
}

async function figures(browser, publishedUrl, plainUrl) {
  console.log('figures:');
  console.log('   file                    bytes     gzip');
  for (const line of sizes(path.join(root, 'build-web')))
    console.log(line);

  const game = await firstFrame(browser, publishedUrl, {x: 116, y: 80});
  const plain = await firstFrame(browser, plainUrl, {x: 116, y: 80});
  console.log(`   load to first frame: the page ${game.toFixed(0)} ms, a plain canvas page ${plain.toFixed(0)} ms`);

  const gameIdle = await idleTime(browser, publishedUrl);
  const plainIdle = await idleTime(browser, plainUrl);
  console.log(`   main-thread time over 5 s idle: the page ${gameIdle.toFixed(1)} ms, a plain canvas page ${plainIdle.toFixed(1)} ms`);
  // Not a timing test: a wait that polled every 10 ms would spend about 90 ms
  // more than the plain page here, a sleeping one about as much (a millisecond
  // or two on a quiet machine; a busy one adds to both).
  check('the idle page does not poll (under 40 ms of main-thread time in 5 s above the plain page)',
        gameIdle < plainIdle + 40, `${gameIdle.toFixed(1)} ms against ${plainIdle.toFixed(1)} ms`);
}

// --- Run --------------------------------------------------------------------------

async function main() {
  const bare = readFrame('two.first.bare');
  tileColour = frames.pixel(bare, frames.cellLeft(1) + 6, frames.cellTop(0) + 50).join(',');
  emptyColour = frames.pixel(bare, frames.cellLeft(0) + 6, frames.cellTop(0) + 50).join(',');

  const published = await servePublished();
  const testServer = await serveDirectory(path.join(root, 'build-web-test'), {'/plain.html': plainPage});
  const browser = await launch();
  try {
    for (const [name, run] of [['published page', () => publishedPage(browser, published.url)],
                               ['two tiles', () => twoTiles(browser, testServer.url)],
                               ['lost game', () => lostGame(browser, testServer.url)],
                               ['won game', () => wonGame(browser, testServer.url)],
                               ['missing pictures', () => missingPictures(browser, testServer.url)],
                               ['figures', () => figures(browser, published.url, testServer.url + 'plain.html')]]) {
      console.log(`--- ${name}`);
      try {
        await run();
      } catch (error) {
        check(`${name} ran to its end`, false, error.stack);
      }
    }
  } finally {
    await browser.close();
    testServer.server.close();
    published.child.kill();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log(`FAIL: ${error.stack}`);
  process.exit(1);
});
