// Plays the web page in each browser engine, as a player meets it, and compares
// it with the desktop game.
//
// Usage: node play_test.js FRAMES [ENGINE...]
//   FRAMES: the desktop's frames and plans, made by native_frames.sh
//   ENGINE: chromium, firefox, webkit (default: all three, in that order)
// The published page (build-web/) is served by `scripts/web.sh --serve`, and as
// files by a small server of this program beside the test page (build-web-test/:
// the same game, whose random draws and data files are chosen here). One
// browser per engine (engines.js) runs all of that engine's checks:
//   every engine: the published page's first board, title and focus, its arrow
//     keys (real key presses), nothing in its console; the test page's boards,
//     keys, clicks and wheel, its pictures against the desktop's frames;
//   Chromium and Firefox, which make real touches: each swipe plays the turn of
//     its arrow key, on the board and beside it; a tap is a click, and two taps
//     on the end picture end the program; Chromium alone shows that a swipe
//     neither scrolls nor zooms the page (Firefox's made touches never scroll);
//   WebKit, which makes none: swipes of pointer and touch events dispatched from
//     a script play the turns of their keys (the page's handling, not the browser's),
//     and two clicks on the end picture end the program;
//   Chromium alone: the desktop's text on the page (each engine draws its own
//     glyphs), the lost and won games (a loss also with its picture still on
//     its way, and with the page giving up on it), missing pictures, idle time and the figures.
// Prints one line per check and the figures, and ends with "N passed, N
// failed"; exits 1 on any failure. With SLIDIX_ENGINE_SHOTS set to a folder,
// leaves there a screenshot of the published page's first board in each engine.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const {spawn} = require('child_process');
const engines = require('./engines');
const frames = require('./frames');
const {firstFrames, median} = require('./first_frame');

const root = path.resolve(__dirname, '../..');
const framesDir = process.argv[2];
const engineNames = process.argv.length > 3 ? process.argv.slice(3) : engines.names;
const caption = 'Slidix      By Velmorin';

let passed = 0, failed = 0;
let engine = '';   // the engine of the checks under way, named in each line
function check(description, ok, detail = '') {
  const named = `[${engine}] ${description}`;
  if (ok) {
    ++passed;
    console.log(`ok: ${named}`);
  } else {
    ++failed;
    console.log(`FAIL: ${named}${detail ? ': ' + detail : ''}`);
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

// --- The page ----------------------------------------------------------------------

// Opens `url` in a new page of `browser` (engines.js); `test` becomes
// window.slidixTest before the page's scripts run (draws, after, missing: see
// test_hooks.js). `clock`, if given, fixes Date.now there, and with it the
// game's seed: every load of the published page then draws the same boards.
async function open(browser, url, test, {clock, width = 800, height = 600} = {}) {
  const page = await browser.newPage({width, height});
  if (test)
    await page.beforeScripts((t) => { window.slidixTest = t; }, test);
  if (clock !== undefined)
    await page.beforeScripts((t) => { Date.now = () => t; }, clock);
  await page.goto(url);
  return page;
}

const grab = (page) => page.grab();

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
  await page.press(name);
  await sleep(30);
}
// The canvas's box on the page, in CSS pixels, and its scale (CSS pixels a
// pixel of the canvas).
const canvasBox = (page) => page.evaluate(() => {
  const r = document.getElementById('canvas').getBoundingClientRect();
  return {left: r.left, top: r.top, width: r.width, height: r.height, scale: r.width / 640};
});
// Clicks on the canvas at (x, y) of the canvas.
async function clickCanvas(page, x, y, button = 'left') {
  const box = await canvasBox(page);
  await page.click(box.left + x * box.scale, box.top + y * box.scale, button);
}

function sameFrame(a, b) {
  return a.equals(b);
}
// Where two frames differ: how many pixels, in what box.
function difference(a, b) {
  let count = 0, x0 = Infinity, y0 = Infinity, x1 = -1, y1 = -1;
  for (let y = 0; y < frames.height; ++y) {
    for (let x = 0; x < frames.width; ++x) {
      if (frames.pixel(a, x, y).join() !== frames.pixel(b, x, y).join()) {
        ++count;
        x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
      }
    }
  }
  return `${count} pixels differ, within (${x0}, ${y0})-(${x1}, ${y1})`;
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
  const written = await page.console();
  check('the published page writes nothing to its console', written.lines.length === 0 && written.errors.length === 0,
        JSON.stringify(written.lines.concat(written.errors)));
  // The page is one file; its manifest, served as such, makes it installable.
  const manifestType = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.headers.get('Content-Type')));
  check('web.sh --serve serves the web app manifest as such', manifestType === 'application/manifest+json', manifestType);
  await page.close();
}

// A first board of two 2s; nothing appears after it. With `text`, the page's
// text is held to the desktop's too (Chromium's glyphs); else the pictures alone.
async function twoTiles(browser, url, text) {
  const page = await open(browser, url, {draws: readWords('two.draws').map(Number)});
  const first = await frameWhen(page, drawn);
  check('first board of the chosen draws', boardOf(first) === '.T.T............', boardOf(first));
  compare(`the first board matches the desktop's frame${text ? '' : ' outside the text'}`, first, 'two.first',
          text ? 'two.first.bare' : null);

  // Other keys, motion and clicks: a redraw of the same board.
  for (const name of ['KeyA', 'Space', 'Escape', 'Enter', 'Tab', 'ShiftLeft'])
    await key(page, name);
  await page.move(400, 300);
  await page.move(100, 100);
  await clickCanvas(page, 50, 450);
  await clickCanvas(page, 300, 200, 'right');
  await page.wheel(100);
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
  compare(`the merged 4 matches the desktop's frame${text ? '' : ' outside the text'}`, frame, 'two.left',
          text ? 'two.left.bare' : null);
  const {errors} = await page.console();
  check('no error in the console', errors.length === 0, errors.join(' | '));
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
  const {errors} = await page.console();
  check('no error in the console', errors.length === 0, errors.join(' | '));
  await page.close();
}

// The same loss, the loss picture still on its way when the game ends: the
// first board comes without it, and the end screen waits for it, then shows
// it as the desktop does. And the page giving up on the rest of itself while
// the end screen waits (the connection dropped; shell.html's watch): the game
// goes on without the picture, as without the file.
async function lostBeforeItsPicture(browser, url) {
  const page = await open(browser, url, {after: 0, held: ['loose.png']});
  const first = await frameWhen(page, drawn);
  compare('the first board comes before the loss picture', first, 'lost.first', 'lost.first.bare');
  await key(page, 'ArrowLeft');
  await sleep(300);
  check('the lost game waits for its picture, its last board shown',
        drawn(await grab(page)) && await waiting(page), boardOf(await grab(page)));
  await page.evaluate(() => slidixRelease('loose.png'));
  const lost = await frameWhen(page, covered);
  compare('then the loss picture over the last board matches the desktop\'s frame', lost, 'lost.end', null,
          blendTolerance);
  await clickCanvas(page, 320, 240);
  await sleep(300);
  check('a click goes on to the last wait', await waiting(page) && sameFrame(lost, await grab(page)));
  const {errors} = await page.console();
  check('no error in the console', errors.length === 0, errors.join(' | '));
  await page.close();

  const cut = await open(browser, url, {after: 0, held: ['loose.png']});
  await frameWhen(cut, drawn);
  await key(cut, 'ArrowLeft');
  await sleep(300);
  const last = await grab(cut);
  await cut.evaluate(() => slidixPage.fail('the test cut the page short'));
  await sleep(300);
  const message = 'Impossible de charger " loose.png "';
  const {lines} = await cut.console();
  check('the page given up, the end screen stops waiting: the message for the picture, the last board, no picture',
        lines.includes(message) && sameFrame(last, await grab(cut)) && await waiting(cut), JSON.stringify(lines));
  await clickCanvas(cut, 320, 240);
  await sleep(300);
  check('and a click goes on to the last wait', await waiting(cut) && sameFrame(last, await grab(cut)));
  await cut.close();

  // The end screens' pictures come whole but wait for the first board's
  // paint; a page that never learns of it (a tab hidden from the start) puts
  // one to work when the game asks for it.
  const unpainted = await open(browser, url, {after: 0, unpainted: true});
  await frameWhen(unpainted, drawn);
  await sleep(300);
  const idle = await unpainted.evaluate(() => !Module.preloadedImages['/loose.png'] && !Module.preloadedImages['/win.png']);
  check('the first board painted unnoticed, the end screens\' pictures are not decoded', idle);
  await key(unpainted, 'ArrowLeft');
  compare('asked for by the lost game, the loss picture comes over the last board as the desktop\'s frame',
          await frameWhen(unpainted, covered), 'lost.end', null, blendTolerance);
  await unpainted.close();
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
  const {errors} = await page.console();
  check('no error in the console', errors.length === 0, errors.join(' | '));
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
    const {lines, errors} = await page.console();
    check(`the message for a missing ${file} reaches the page's output`, lines.includes(message),
          JSON.stringify(lines));
    check(`the message comes once, and no error, with ${file} missing`,
          lines.filter((line) => line === message).length === 1 && errors.length === 0,
          JSON.stringify(lines));
    await page.close();
  }
}

// --- Every engine: the published page, keys and touches ---------------------------

// The published page is loaded with its clock fixed at this time, and so with
// the same draws at every load: its first board has tiles that each of the four
// arrow keys moves, and a turn's new tile lands in the same cell whether the
// turn came from a key or a swipe.
const fixedClock = 1700000000000;
// A window with room beside the canvas, where the canvas is shown unscaled.
const roomy = {width: 1000, height: 700};
const directions = [['Left', -1, 0], ['Right', 1, 0], ['Up', 0, -1], ['Down', 0, 1]];
// A swipe: 240 CSS px along one axis, straight, in 4 moves (engines.js): some
// 30 to 100 ms in the page, well within a swipe's time.
const swipeLength = 240;

// Waits (at most `ms`) for the canvas to differ from `before`, then for it to
// stay the same for 200 ms; returns the last frame.
async function settledAfter(page, before, ms = 3000) {
  let frame = await grab(page);
  for (let waited = 0; frame.equals(before) && waited < ms; waited += 100) {
    await sleep(100);
    frame = await grab(page);
  }
  for (;;) {
    await sleep(200);
    const again = await grab(page);
    if (again.equals(frame))
      return frame;
    frame = again;
  }
}

// What a page of the published page has written so far, kept across its loads.
function keepWritten(all, written) {
  all.lines.push(...written.lines);
  all.errors.push(...written.errors);
}

// In each engine: the published page's first board, title and focus, each arrow
// key from that board (real key presses), and, from the same board, each swipe:
// real touches where the engine makes them, else events dispatched by a script.
// Nothing in the console over all those loads.
async function publishedInEngine(browser, url) {
  const written = {lines: [], errors: []};
  const load = () => open(browser, url, undefined, {clock: fixedClock, ...roomy});

  let page = await load();
  const first = await frameWhen(page, drawn);
  check('the published page draws a first board', drawn(first) && boardOf(first).includes('T'), boardOf(first));
  const shown = await page.evaluate(() => ({
    title: document.querySelector('title').textContent,
    focused: document.activeElement === document.getElementById('canvas'),
  }));
  check('the caption is the page title, blanks and all', shown.title === caption, JSON.stringify(shown.title));
  check('the keyboard focus is on the canvas as the page opens', shown.focused);
  if (process.env.SLIDIX_ENGINE_SHOTS)
    await page.screenshot(path.join(process.env.SLIDIX_ENGINE_SHOTS, `first-board-${engine}.png`));
  keepWritten(written, await page.console());
  await page.close();

  // Each arrow key from the first board: the frames that the swipes must give.
  const byKey = {};
  for (const [name] of directions) {
    page = await load();
    const start = await frameWhen(page, drawn);
    await page.press(`Arrow${name}`);
    byKey[name] = await settledAfter(page, start);
    check(`Arrow${name} plays a turn from the first board`, sameFrame(start, first) && !sameFrame(byKey[name], first),
          sameFrame(start, first) ? 'the canvas did not change' : 'another first board on this load');
    keepWritten(written, await page.console());
    await page.close();
  }

  // The swipes, from the same board. Names start with "swipe:": swipes are the page's.
  const real = browser.touch;
  const how = real ? 'real touches' : 'events dispatched by a script';
  const strokes = directions.map(([name, dx, dy]) => ({name, where: 'on the canvas', stroke: (box) => {
    const cx = box.left + box.width / 2, cy = box.top + box.height / 2;
    return [{x: cx - dx * swipeLength / 2, y: cy - dy * swipeLength / 2}, {x: cx + dx * swipeLength / 2, y: cy + dy * swipeLength / 2}];
  }}));
  // Up, beside the canvas: where a page that let the browser have the stroke
  // would scroll down.
  strokes.push({name: 'Up', where: 'beside the canvas', stroke: (box) => {
    const x = box.left / 2, cy = box.top + box.height / 2;
    return [{x, y: cy + swipeLength / 2}, {x, y: cy - swipeLength / 2}];
  }});
  for (const {name, where, stroke} of strokes) {
    page = await load();
    const start = await frameWhen(page, drawn);
    // A page taller than the window, to show that a swipe does not scroll it.
    const before = await page.evaluate(() => {
      const filler = document.createElement('div');
      filler.style.height = '3000px';
      document.body.appendChild(filler);
      window.sameDocument = true;
      // The stroke as the page sees it, for the report of a failure.
      window.stroke = [];
      for (const type of ['pointerdown', 'pointerup', 'pointercancel'])
        addEventListener(type, (event) => stroke.push([type, event.timeStamp]), true);
      return history.length;
    });
    const box = await canvasBox(page);
    const [from, to] = stroke(box);
    if (where === 'beside the canvas' && !(box.left >= 40))
      check(`swipe: room beside the canvas for a swipe`, false, JSON.stringify(box));
    if (real)
      await page.swipe(from, to);
    else
      await page.scriptSwipe(from, to);
    const after = await settledAfter(page, start);
    const moved = await page.evaluate(() => ({scrollX, scrollY, scale: visualViewport ? visualViewport.scale : 1,
                                              history: history.length, same: window.sameDocument === true,
                                              stroke: window.stroke}));
    const took = moved.stroke.length < 2 ? `the page saw ${moved.stroke.map(([type]) => type).join(', ') || 'no pointer event'}`
      : `the page saw ${moved.stroke.map(([type]) => type).join(', ')} over ${(moved.stroke[moved.stroke.length - 1][1] - moved.stroke[0][1]).toFixed(0)} ms`;
    check(`swipe: a swipe ${name} ${where} (${how}) plays the turn of Arrow${name}`,
          sameFrame(start, first) && sameFrame(after, byKey[name]),
          !sameFrame(start, first) ? 'another first board on this load' : sameFrame(after, start) ? `the canvas did not change (${took})`
            : `another frame than the key's: ${boardOf(after)} against ${boardOf(byKey[name])}, ${difference(after, byKey[name])}`);
    // Firefox's made touches never scroll a page, and WebKit makes none: only Chromium shows this.
    if (engine === 'chromium')
      check(`swipe: the swipe ${name} ${where} neither scrolls, zooms nor navigates`,
            moved.scrollX === 0 && moved.scrollY === 0 && moved.scale === 1 && moved.history === before && moved.same,
            JSON.stringify({...moved, stroke: undefined}));
    keepWritten(written, await page.console());
    await page.close();
  }
  check('the published page writes nothing to its console, over all these loads',
        written.lines.length === 0 && written.errors.length === 0, JSON.stringify(written.lines.concat(written.errors)));
}

// A tap is a click, where the engine makes real touches; elsewhere (WebKit) the
// same with real clicks. Every draw 0: sixteen 4s, and the first Left loses; a
// tap on the loss picture goes on to the last wait, and another ends the
// program, as clicks do.
async function tapsInEngine(browser, url) {
  const page = await open(browser, url, {after: 0}, roomy);
  const tap = browser.touch ? (x, y) => page.tap(x, y) : (x, y) => page.click(x, y);
  const a = browser.touch ? 'a tap' : 'a click';
  const first = await frameWhen(page, drawn);
  const box = await canvasBox(page);
  const middle = {x: box.left + box.width / 2, y: box.top + box.height / 2};
  await tap(middle.x, middle.y);
  await sleep(300);
  check(`${a} on the board changes nothing, and the game waits for a turn`,
        sameFrame(first, await grab(page)) && await waiting(page));
  await key(page, 'ArrowLeft');
  await frameWhen(page, covered);
  await sleep(200);
  const end = await grab(page);
  await tap(middle.x, middle.y);
  await sleep(300);
  check(`${a} on the loss picture goes on to the last wait, which leaves the frame as it is`,
        await waiting(page) && sameFrame(end, await grab(page)));
  await tap(middle.x, middle.y);
  await sleep(300);
  check(`${a} more ends the program, leaving its last frame`, !(await waiting(page)) && sameFrame(end, await grab(page)));
  const {errors} = await page.console();
  check('no error in the console', errors.length === 0, errors.join(' | '));
  await page.close();
}

// --- Figures --------------------------------------------------------------------

// Main-thread processor time of a page left alone for 5 s, from the browser's
// own metrics (thread time of the page's tasks).
async function idleTime(browser, url, test) {
  const page = await open(browser, url, test);
  await frameWhen(page, drawn);
  await sleep(1000);
  const session = await page.puppeteer.createCDPSession();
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

  // Median of 3 loads (benchmarks/web/first_board.js measures every engine).
  const game = median(await firstFrames(browser, publishedUrl, {x: 116, y: 80}, 3));
  const plain = median(await firstFrames(browser, plainUrl, {x: 116, y: 80}, 3));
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

// --- The keyboard's focus and the audits -------------------------------------------

// What the keyboard's focus is on: the canvas, a slide control by its name,
// outside the page (the browser's own bar: Firefox goes there), or where else
// in the page it is.
const focusOf = (page) => page.evaluate(() => {
  if (!document.hasFocus())
    return 'outside the page';
  const active = document.activeElement;
  if (active === document.getElementById('canvas'))
    return 'canvas';
  if (active && active.closest('#slidix-controls'))
    return active.textContent;
  return active ? `elsewhere (${active.tagName.toLowerCase()})` : 'elsewhere';
});

// Presses Tab (with Shift, if asked) and returns where the focus is then, once
// it has moved (at most 3 s): some engines move it after the key's answer.
async function tab(page, shift = false, ms = 3000) {
  const before = await focusOf(page);
  await page.press('Tab', {shift});
  let now = await focusOf(page);
  for (let i = 0; i < ms / 100 && now === before; ++i) {
    await sleep(100);
    now = await focusOf(page);
  }
  return now;
}

const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// axe-core's every rule (those it leaves off by default too) on the page as it
// is now: its violations, one line each with the elements at fault.
async function axeViolations(page) {
  return page.evaluate(async (source) => {
    if (typeof axe === 'undefined')
      (0, eval)(source);
    const rules = {};
    for (const {ruleId} of axe.getRules())
      rules[ruleId] = {enabled: true};
    const results = await axe.run(document, {rules, resultTypes: ['violations']});
    return results.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  }, axeSource);
}

// The Nu HTML Checker (vnu.jar, on Java) on an HTML document: its errors, one
// line each. `from` is a file, or the document's text.
function markupErrors(from, isFile) {
  const jar = require.resolve('vnu-jar/build/dist/vnu.jar');
  const run = require('child_process').spawnSync('java', ['-jar', jar, '--format', 'json', '--stdout', isFile ? from : '-'],
                                                 {input: isFile ? undefined : from, encoding: 'utf8', maxBuffer: 1 << 26});
  if (run.error || run.stdout === '')
    return [`the checker did not run: ${run.error || run.stderr}`];
  return JSON.parse(run.stdout).messages.filter((m) => m.type !== 'info')
    .map((m) => `${m.type} at line ${m.lastLine}: ${m.message}`);
}
const documentText = (page) => page.evaluate(() => '<!doctype html>\n' + document.documentElement.outerHTML);

// Tab and Shift+Tab move the focus from the canvas through the four slide
// controls and back, and out of the page and in again; the game never hears
// them (no turn, no redraw, still waiting), and the arrow keys play again once
// the focus is back on the canvas. Then axe-core with every rule finds nothing
// on the page after its first board, after turns, and with its failure message
// shown, and the Nu HTML Checker no error in the page as published nor in the
// page as the game has made it.
async function focusAndAudits(browser, url) {
  const page = await open(browser, url, undefined, {clock: fixedClock, ...roomy});
  const first = await frameWhen(page, drawn);
  let found = await axeViolations(page);
  check('axe-core with every rule: no violation on the first board', found.length === 0, found.join(' | '));
  const controls = ['Slide left', 'Slide up', 'Slide right', 'Slide down'];
  const visited = [await focusOf(page)];
  for (let i = 0; i < controls.length; ++i)
    visited.push(await tab(page));
  for (let i = 0; i < controls.length; ++i)
    visited.push(await tab(page, true));
  const expected = ['canvas', ...controls, ...controls.slice(0, 3).reverse(), 'canvas'];
  check('Tab goes from the canvas through the four slide controls, and Shift+Tab back to the canvas',
        JSON.stringify(visited) === JSON.stringify(expected), visited.join(' > '));
  // Shift+Tab leaves the canvas: for the page's body (Chromium), the browser's
  // own bar (Firefox, whose stops there all read as outside the page), or
  // round to the last slide control (WebKit); Tab comes back into the game
  // (Firefox, from its bar, to the control where the focus last was).
  const game = ['canvas', ...controls];
  const left = [await tab(page, true)];
  for (let i = 0; i < 10 && !game.includes(left[left.length - 1]); ++i)
    left.push(await tab(page, false, 1000));
  check('Shift+Tab leaves the canvas, and Tab comes back into the game',
        left[0] !== 'canvas' && game.includes(left[left.length - 1]), left.join(' > '));
  await page.evaluate(() => document.getElementById('canvas').focus());
  let out;
  for (let i = 0; i <= controls.length; ++i)
    out = await tab(page);
  // Beyond the page lies the browser's own bar; headless, Chromium goes round to the canvas.
  check('Tab leaves the last slide control, for the browser or round to the canvas', !controls.includes(out), out);
  await page.evaluate(() => document.getElementById('canvas').focus());
  await sleep(300);
  check('no Tab played a turn or redrew the board, and the game still waits for one',
        sameFrame(first, await grab(page)) && await waiting(page));
  await page.press('ArrowLeft');
  const turned = await settledAfter(page, first);
  check('back on the canvas, an arrow key plays a turn', !sameFrame(turned, first));
  for (const name of ['ArrowUp', 'ArrowRight', 'ArrowDown'])
    await key(page, name);
  await sleep(300);
  found = await axeViolations(page);
  check('axe-core with every rule: no violation after turns', found.length === 0, found.join(' | '));
  const {errors} = await page.console();
  check('no error in the console', errors.length === 0, errors.join(' | '));
  // The markup, in Chromium alone: the same documents in every engine.
  if (engine === 'chromium') {
    found = markupErrors(path.join(root, 'build-web', 'index.html'), true);
    check('the Nu HTML Checker: no error or warning in the published page', found.length === 0, found.join(' | '));
    found = markupErrors(await documentText(page), false);
    check('the Nu HTML Checker: no error or warning in the page after turns', found.length === 0, found.join(' | '));
  }
  // The failure message, as the page shows it when its load stops.
  await page.evaluate(() => slidixPage.fail('a test shows the failure message'));
  const shown = await page.evaluate(() => {
    const box = document.getElementById('slidix-failure');
    return box ? {inBody: document.body.contains(box), inMain: !!box.closest('main')} : null;
  });
  check('the failure message is in the page\'s body, in its main content', shown && shown.inBody && shown.inMain,
        JSON.stringify(shown));
  found = await axeViolations(page);
  check('axe-core with every rule: no violation with the failure message shown', found.length === 0, found.join(' | '));
  if (engine === 'chromium') {
    found = markupErrors(await documentText(page), false);
    check('the Nu HTML Checker: no error or warning with the failure message shown', found.length === 0,
          found.join(' | '));
  }
  await page.close();
}

// --- Run --------------------------------------------------------------------------

// Runs each group of checks, a failure to run being a failed check.
async function run(groups) {
  for (const [name, group] of groups) {
    console.log(`--- ${engine}: ${name}`);
    try {
      await group();
    } catch (error) {
      check(`${name} ran to its end`, false, error.stack);
    }
  }
}

async function main() {
  const bare = readFrame('two.first.bare');
  tileColour = frames.pixel(bare, frames.cellLeft(1) + 6, frames.cellTop(0) + 50).join(',');
  emptyColour = frames.pixel(bare, frames.cellLeft(0) + 6, frames.cellTop(0) + 50).join(',');

  const published = await servePublished();
  const testServer = await serveDirectory(path.join(root, 'build-web-test'), {'/plain.html': plainPage});
  const files = await serveDirectory(path.join(root, 'build-web'));
  const times = [];
  try {
    for (engine of engineNames) {
      const started = Date.now();
      let browser;
      try {
        browser = await engines.launch(engine);
      } catch (error) {
        check('the browser starts', false, error.stack);
        continue;
      }
      try {
        const groups = [['the published page', () => publishedInEngine(browser, files.url)],
                        ['two tiles', () => twoTiles(browser, testServer.url, engine === 'chromium')]];
        groups.push([browser.touch ? 'taps' : 'clicks', () => tapsInEngine(browser, testServer.url)],
                    ['focus and audits', () => focusAndAudits(browser, files.url)]);
        if (engine === 'chromium') {
          groups.push(['the page served by web.sh', () => publishedPage(browser, published.url)],
                      ['lost game', () => lostGame(browser, testServer.url)],
                      ['lost game, its picture late', () => lostBeforeItsPicture(browser, testServer.url)],
                      ['won game', () => wonGame(browser, testServer.url)],
                      ['missing pictures', () => missingPictures(browser, testServer.url)],
                      ['figures', () => figures(browser, published.url, testServer.url + 'plain.html')]);
        }
        await run(groups);
      } finally {
        await browser.close();
      }
      times.push(`${engine} ${((Date.now() - started) / 1000).toFixed(1)} s`);
    }
  } finally {
    testServer.server.close();
    files.server.close();
    published.child.kill();
  }
  console.log(`time per engine: ${times.join(', ')}`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log(`FAIL: ${error.stack}`);
  process.exit(1);
});
