// Plays the published page (build-web/) on a phone emulated by headless
// Chromium (390 x 844 at 3 device pixels a pixel, touch), as a player meets it:
// the canvas in both orientations, touches, the installed page offline, a new
// build, a failed load, the page's life (back/forward cache, freezing),
// another game after the end (on the test page, build-web-test/), and the slide
// controls of a phone's screen reader.
//
// Usage: node phone_test.js [SCREENSHOTS]
//   SCREENSHOTS: where the phone's screenshots go (default: a new folder in /tmp)
// Prints one line per check, ends with "N passed, N failed"; exits 1 on any failure.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const engines = require('./engines');

const root = path.resolve(__dirname, '../..');
const published = path.join(root, 'build-web');
const shots = process.argv[2] || fs.mkdtempSync(path.join(os.tmpdir(), 'slidix-phone-'));
fs.mkdirSync(shots, {recursive: true});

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

// --- Serving ------------------------------------------------------------------

const types = {'.html': 'text/html', '.js': 'text/javascript', '.png': 'image/png',
               '.webmanifest': 'application/manifest+json', '.LICENSE': 'text/plain'};

// A static server on 127.0.0.1 whose folder the test may change (a new build)
// and which can fail: `mode` 'drop' sends the first `dropAt` of index.html and
// drops the connection; 'stall' sends as much and then nothing more, the
// connection left open (in `stalled`, for the test to end); 'down' drops every
// connection at once.
async function serve(dir) {
  const site = {dir, mode: 'up', requests: [], stalled: []};
  site.server = http.createServer((request, response) => {
    let file = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    site.requests.push(file);
    if (site.mode === 'down') {
      request.socket.destroy();
      return;
    }
    if (file === '/')
      file = '/index.html';
    if (file === '/elsewhere.html') {
      response.writeHead(200, {'Content-Type': 'text/html'});
      response.end('<!doctype html><title>elsewhere</title><link rel="icon" href="data:,"><p>elsewhere</p>');
      return;
    }
    fs.readFile(path.join(site.dir, path.normalize(file)), (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                               'Content-Length': data.length, 'Cache-Control': 'no-cache'});
      if (site.mode === 'drop' && file === '/index.html') {
        response.write(data.subarray(0, Math.round(data.length * site.dropAt)),
                       () => setTimeout(() => request.socket.destroy(), 50));
        return;
      }
      if (site.mode === 'stall' && file === '/index.html') {
        response.write(data.subarray(0, Math.round(data.length * site.dropAt)));
        site.stalled.push(request.socket);
        return;
      }
      response.end(data);
    });
  });
  await new Promise((resolve) => site.server.listen(0, '127.0.0.1', resolve));
  site.url = `http://127.0.0.1:${site.server.address().port}/`;
  return site;
}

// --- The phone ----------------------------------------------------------------

const portrait = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const landscape = {...portrait, width: 844, height: 390, isLandscape: true};

// A new page in a context of its own (its own service worker and caches),
// with `Date.now` fixed so that every load draws the same boards.
async function phone(browser, url, {viewport = portrait, test, context} = {}) {
  context = context || await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.lines = [];
  page.on('console', (message) => page.lines.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => page.lines.push(`pageerror: ${error.message}`));
  await page.evaluateOnNewDocument((t) => {
    const now = 1.7e12;
    Date.now = () => now;
    if (t)
      window.slidixTest = t;
  }, test || null);
  if (url)
    await page.goto(url, {waitUntil: 'load'});
  return page;
}

// The canvas as a hash of its pixels (read through a copy, never the game's own).
function canvasHash(page) {
  return page.evaluate(async () => {
    const source = document.getElementById('canvas');
    if (!source)
      return null;
    const copy = document.createElement('canvas');
    copy.width = source.width;
    copy.height = source.height;
    const context = copy.getContext('2d', {willReadFrequently: true});
    context.drawImage(source, 0, 0);
    const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
    const digest = await crypto.subtle.digest('SHA-256', pixels);
    return btoa(String.fromCharCode(...new Uint8Array(digest)));
  });
}

// True once the game has drawn a board and sleeps in its event wait.
const waiting = (page) => page.evaluate(() => typeof Asyncify !== 'undefined' && Asyncify.currData !== null);
async function untilWaiting(page, timeout = 5000) {
  for (let t = 0; t < timeout; t += 50) {
    if (await waiting(page).catch(() => false))
      return true;
    await sleep(50);
  }
  return false;
}
// The canvas once it has stopped changing (at most 2 s).
async function settled(page) {
  let last = await canvasHash(page);
  for (let i = 0; i < 20; ++i) {
    await sleep(100);
    const now = await canvasHash(page);
    if (now === last && await waiting(page))
      return now;
    last = now;
  }
  return last;
}

function canvasBox(page) {
  return page.evaluate(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return {left: box.left, top: box.top, width: box.width, height: box.height,
            viewWidth: innerWidth, viewHeight: innerHeight, scrollX, scrollY,
            scale: visualViewport.scale, scrollWidth: document.documentElement.scrollWidth,
            scrollHeight: document.documentElement.scrollHeight};
  });
}

// A finger from (x0, y0) to (x1, y1) in `steps` moves (page coordinates).
async function swipe(page, [x0, y0], [x1, y1], steps = 6) {
  await page.touchscreen.touchStart(x0, y0);
  for (let i = 1; i <= steps; ++i)
    await page.touchscreen.touchMove(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
  await page.touchscreen.touchEnd();
  await sleep(30);
}

// Touch points through CDP, for two fingers at once.
async function fingers(page, type, points) {
  const session = page.cdp || (page.cdp = await page.createCDPSession());
  await session.send('Input.dispatchTouchEvent', {type, touchPoints: points.map(([x, y], id) => ({x, y, id}))});
}

// --- The checks -----------------------------------------------------------------

// Portrait and landscape: the canvas wholly in view, centred, its aspect kept;
// turning the phone mid-game keeps the game.
async function fit(browser, site) {
  const page = await phone(browser, site.url);
  check('the page opens on a phone and its game waits', await untilWaiting(page));
  const first = await settled(page);
  const middle = {portrait: [195, 422], landscape: [422, 195]};
  let played;
  for (const [name, viewport] of [['portrait', portrait], ['landscape', landscape], ['portrait again', portrait]]) {
    await page.setViewport(viewport);
    await sleep(200);
    const box = await canvasBox(page);
    const inView = box.left >= 0 && box.top >= 0 && box.left + box.width <= box.viewWidth + 0.01 &&
                   box.top + box.height <= box.viewHeight + 0.01;
    const centred = Math.abs(box.left - (box.viewWidth - box.width) / 2) <= 0.5 &&
                    Math.abs(box.top - (box.viewHeight - box.height) / 2) <= 0.5;
    const filling = Math.abs(box.width - box.viewWidth) <= 0.5 || Math.abs(box.height - box.viewHeight) <= 0.5;
    check(`${name}: the canvas is wholly in view, centred, as large as fits, 4:3, never scrolled`,
          inView && centred && filling && Math.abs(box.width / box.height - 4 / 3) < 0.01 &&
          box.scrollX === 0 && box.scrollY === 0 && box.scrollWidth <= box.viewWidth &&
          box.scrollHeight <= box.viewHeight, JSON.stringify(box));
    if (name === 'portrait') {
      await page.screenshot({path: path.join(shots, 'phone-portrait.png')});
      // A move, so that the board that must survive the turn is not the first.
      await swipe(page, [300, middle.portrait[1]], [100, middle.portrait[1]]);
      played = await settled(page);
      check('a swipe plays a turn', played !== first);
    } else {
      const now = await settled(page);
      check(`turned to ${name}, the game is as it was`, now === played && await waiting(page));
      if (name === 'landscape')
        await page.screenshot({path: path.join(shots, 'phone-landscape.png')});
    }
  }
  await page.setViewport({width: 1280, height: 800});
  const desk = await canvasBox(page);
  check('in a large window the canvas is unscaled, 640 x 480, centred',
        desk.width === 640 && desk.height === 480 && desk.left === 320 && desk.top === 160, JSON.stringify(desk));
  check('nothing in the console', page.lines.length === 0, page.lines.join(' | '));
  await page.browserContext().close();
}

// Each touch, on the canvas or beside it, against the arrow key it should
// equal (or nothing), from the same first board.
async function touches(browser, site) {
  const keyed = {};
  for (const key of ['none', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown']) {
    const page = await phone(browser, site.url, {viewport: landscape});
    await untilWaiting(page);
    if (key !== 'none')
      await page.keyboard.press(key);
    keyed[key] = await settled(page);
    await page.browserContext().close();
  }
  check('the four keys play four different turns', new Set(Object.values(keyed)).size === 5);

  // Landscape: the canvas spans x 162..682; x 80 is beside it.
  const cases = [
    ['a long swipe to the left on the board', 'ArrowLeft', [600, 200], [300, 200]],
    ['a 40 px swipe up on the board', 'ArrowUp', [400, 250], [400, 210]],
    ['a swipe to the right, a little slanted (100 across, 45 down)', 'ArrowRight', [300, 150], [400, 195]],
    ['a swipe down beside the board', 'ArrowDown', [80, 60], [80, 330]],
    ['a swipe up beside the board, then off the screen\'s top', 'ArrowUp', [780, 300], [780, 0]],
    ['a 25 px swipe: too short', 'none', [400, 200], [375, 200]],
    ['a diagonal swipe: too slanted to tell', 'none', [300, 100], [420, 200]],
    ['a long press', 'none', [80, 200], [80, 200]],
  ];
  for (const [description, expected, from, to] of cases) {
    const page = await phone(browser, site.url, {viewport: landscape});
    await untilWaiting(page);
    if (description.includes('long press')) {
      await page.touchscreen.touchStart(...from);
      await sleep(900);
      await page.touchscreen.touchEnd();
    } else {
      await swipe(page, from, to);
    }
    const after = await settled(page);
    const seen = Object.keys(keyed).find((key) => keyed[key] === after) || 'another board';
    const still = await canvasBox(page);
    check(`${description}: ${expected === 'none' ? 'nothing' : `the ${expected} key's turn`}`,
          seen === expected && still.scrollX === 0 && still.scrollY === 0 && still.scale === 1,
          `${seen}, ${JSON.stringify(still)}`);
    await page.browserContext().close();
  }

  // Two fingers (a pinch), a double tap, and swipes against the page's edges:
  // no zoom, no scroll, no navigation, no turn.
  const page = await phone(browser, site.url, {viewport: portrait});
  await untilWaiting(page);
  const first = await settled(page);
  const history = await page.evaluate(() => [history.length, location.href]);
  await fingers(page, 'touchStart', [[150, 400]]);
  await fingers(page, 'touchStart', [[150, 400], [240, 450]]);
  for (let i = 1; i <= 5; ++i)
    await fingers(page, 'touchMove', [[150 - 20 * i, 400 - 20 * i], [240 + 20 * i, 450 + 20 * i]]);
  await fingers(page, 'touchEnd', []);
  for (let i = 0; i < 2; ++i) {
    await page.touchscreen.tap(40, 100);
    await sleep(60);
  }
  await swipe(page, [195, 120], [195, 800], 12);  // pull to refresh
  await swipe(page, [2, 400], [380, 400], 12);    // back, from the left edge
  await sleep(500);
  const box = await canvasBox(page);
  const now = await page.evaluate(() => [history.length, location.href]);
  check('a pinch, a double tap beside the board: no zoom, no scroll, no turn',
        box.scale === 1 && box.scrollX === 0 && box.scrollY === 0, JSON.stringify(box));
  check('a pull down and a swipe from the left edge: no reload, no navigation, and the game goes on',
        JSON.stringify(now) === JSON.stringify(history) && await waiting(page) &&
        (await page.evaluate(() => performance.getEntriesByType('navigation').length)) === 1,
        `${JSON.stringify(history)} then ${JSON.stringify(now)}`);
  check('the swipes after the pinch played their turns (the pinch left no finger behind)', (await settled(page)) !== first);

  // A swipe dispatched by a script takes the finger's path.
  const scripted = await phone(browser, site.url, {viewport: landscape});
  await untilWaiting(scripted);
  await scripted.evaluate(() => {
    const at = (type, x, y) => document.elementFromPoint(x, y).dispatchEvent(new PointerEvent(type,
      {pointerId: 7, pointerType: 'touch', isPrimary: true, clientX: x, clientY: y, bubbles: true, cancelable: true}));
    at('pointerdown', 420, 100);
    at('pointermove', 420, 250);
    at('pointerup', 420, 300);
  });
  check('a swipe down dispatched by a script: the ArrowDown key\'s turn', (await settled(scripted)) === keyed.ArrowDown);
  check('nothing in the console', page.lines.length + scripted.lines.length === 0,
        page.lines.concat(scripted.lines).join(' | '));
  await scripted.browserContext().close();
  await page.browserContext().close();
}

// The text for screen readers and the four slide controls (a phone's screen
// reader takes every swipe): unseen until a control has the focus, then shown;
// a tap on a focused control (a screen reader's double tap is a click on it)
// plays its arrow key's turn.
async function slideControls(browser, site) {
  const keyed = {};
  for (const key of ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown']) {
    const page = await phone(browser, site.url);
    await untilWaiting(page);
    await page.keyboard.press(key);
    keyed[key] = await settled(page);
    await page.browserContext().close();
  }
  const page = await phone(browser, site.url);
  await untilWaiting(page);
  await settled(page);
  const boxes = (page) => page.evaluate(() => [...document.querySelectorAll('#slidix-controls button')].map((button) => {
    const box = button.getBoundingClientRect();
    return {name: button.textContent, width: box.width, height: box.height, x: box.left + box.width / 2, y: box.top + box.height / 2};
  }));
  const unfocused = await boxes(page);
  check('four slide controls, named "Slide left", "Slide up", "Slide right", "Slide down"',
        unfocused.map((b) => b.name).join() === 'Slide left,Slide up,Slide right,Slide down', JSON.stringify(unfocused));
  // What the page shows with its unseen text and controls, and without them.
  const shown = await page.screenshot();
  await page.evaluate(() => {
    for (const id of ['slidix-controls', 'slidix-said', 'slidix-board'])
      document.getElementById(id).style.display = 'none';
  });
  const without = await page.screenshot();
  check('unfocused, the controls and the text for screen readers show nothing',
        shown.equals(without) && unfocused.every((b) => b.width <= 1 && b.height <= 1), JSON.stringify(unfocused));
  await page.browserContext().close();

  for (const [index, key] of ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown'].entries()) {
    const page = await phone(browser, site.url);
    await untilWaiting(page);
    await settled(page);
    await page.evaluate((i) => document.querySelectorAll('#slidix-controls button')[i].focus(), index);
    const box = (await boxes(page))[index];
    check(`focused, "${box.name}" shows`, box.width > 40 && box.height > 20, JSON.stringify(box));
    await page.touchscreen.tap(box.x, box.y);
    const after = await settled(page);
    const seen = Object.keys(keyed).find((k) => keyed[k] === after) || 'another board';
    const said = await page.evaluate(() => document.getElementById('slidix-said').textContent);
    check(`a tap on the focused "${box.name}" plays the ${key} key's turn, and says so`,
          seen === key && said.startsWith(key.slice(5)), `${seen}; "${said}"`);
    check('nothing in the console', page.lines.length === 0, page.lines.join(' | '));
    await page.browserContext().close();
  }
}

// The test page, every draw 0: the first Left loses. A tap (or a click) on the
// loss picture, another in the last wait (the program's end), then the next
// tap, key or click starts the program anew, and not the one that ended it.
async function restart(browser, testSite) {
  for (const how of ['tap', 'key', 'click']) {
    const page = await phone(browser, testSite.url, {viewport: landscape, test: {after: 0}});
    const press = (x, y) => how === 'click' ? page.mouse.click(x, y) : page.touchscreen.tap(x, y);
    await untilWaiting(page);
    await swipe(page, [600, 200], [300, 200]);
    await settled(page);
    await press(422, 195);
    await sleep(200);
    const goingOn = await waiting(page);
    await press(422, 195);
    await sleep(300);
    const note = await page.evaluate(() => {
      const p = document.getElementById('slidix-note');
      return p && getComputedStyle(p).display !== 'none' ? p.textContent : null;
    });
    const by = how === 'click' ? 'click' : 'tap';
    check(`a ${by} on the loss picture goes on to the last wait; a ${by} there ends the program, and the page says what next`,
          goingOn && !(await waiting(page)) && /new game/.test(note || ''), String(note));
    if (how === 'tap')
      await page.screenshot({path: path.join(shots, 'phone-ended.png')});
    const reloaded = page.waitForNavigation({waitUntil: 'load', timeout: 5000}).then(() => true, () => false);
    if (how === 'key')
      await page.keyboard.press('Space');
    else
      await press(60, 60);
    check(`the next ${how} starts the program anew`,
          await reloaded && await untilWaiting(page) &&
          await page.evaluate(() => !document.getElementById('slidix-note')));
    check('nothing in the console', page.lines.length === 0, page.lines.join(' | '));
    await page.browserContext().close();
  }
}

// Chromium would install the page; once loaded it plays with no network;
// a new build replaces the kept files whole.
async function installed(browser) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'slidix-build-'));
  fs.cpSync(published, path.join(dir, 'a'), {recursive: true});
  const site = await serve(path.join(dir, 'a'));
  // Not incognito: Chromium installs no page from there.
  const page = await phone(browser, site.url, {context: browser.defaultBrowserContext()});
  const session = await page.createCDPSession();
  await untilWaiting(page);
  const controlled = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 50 && !navigator.serviceWorker.controller; ++i)
      await new Promise((resolve) => setTimeout(resolve, 100));
    return !!navigator.serviceWorker.controller;
  });
  check('the service worker runs and controls the page', controlled);
  const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
  const manifest = await session.send('Page.getAppManifest');
  const {appId} = await session.send('Page.getAppId');
  console.log(`   installability errors: ${JSON.stringify(installabilityErrors)}; manifest errors: ${JSON.stringify(manifest.errors)}; app id: ${appId}`);
  check('Chromium would install the page: no installability error, no manifest error, an app id',
        installabilityErrors.length === 0 && manifest.errors.length === 0 && appId === site.url,
        JSON.stringify({installabilityErrors, errors: manifest.errors, appId}));

  // Offline: the browser's network off and the host gone.
  await page.setOfflineMode(true);
  site.mode = 'down';
  const before = site.requests.length;
  await page.reload({waitUntil: 'load'});
  check('offline, a reload draws the first board and plays', await untilWaiting(page) &&
        (await settled(page)) !== null && site.requests.length === before);
  await page.setOfflineMode(false);
  site.mode = 'up';

  // A new build: the same page with one more line, and its own worker.
  const kept = () => page.evaluate(async () => {
    const result = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      result[name] = {};
      for (const request of await cache.keys()) {
        const bytes = new Uint8Array(await (await cache.match(request)).arrayBuffer());
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        result[name][new URL(request.url).pathname] = btoa(String.fromCharCode(...digest));
      }
    }
    return result;
  });
  const digestOf = (file) => crypto.createHash('sha256').update(fs.readFileSync(file)).digest('base64');
  const build = (name, from, line) => {
    fs.cpSync(path.join(dir, from), path.join(dir, name), {recursive: true});
    const html = path.join(dir, name, 'index.html');
    fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<head>', `<head>\n${line}`));
    execFileSync('python3', [path.join(root, 'packaging/web/service_worker.py'), path.join(dir, name)]);
  };
  build('b', 'a', '<meta name="slidix-build" content="b">');
  const cacheOf = (name) => /cacheName = "([^"]+)"/.exec(fs.readFileSync(path.join(dir, name, 'sw.js'), 'utf8'))[1];
  site.dir = path.join(dir, 'b');
  await page.reload({waitUntil: 'load'});
  await page.evaluate(async () => (await navigator.serviceWorker.ready).update().catch(() => {}));
  let caches = {};
  for (let i = 0; i < 50; ++i) {
    caches = await kept();
    if (Object.keys(caches).join() === cacheOf('b'))
      break;
    await sleep(100);
  }
  const whole = (name) => {
    const files = caches[cacheOf(name)] || {};
    const expected = {'/': digestOf(path.join(dir, name, 'index.html'))};
    for (const file of ['index.html', 'manifest.webmanifest', 'times.ttf.LICENSE', 'icons/192.png', 'icons/512.png',
                        'icons/maskable-512.png'])
      expected[`/${file}`] = digestOf(path.join(dir, name, file));
    return JSON.stringify(files, Object.keys(files).sort()) === JSON.stringify(expected, Object.keys(expected).sort());
  };
  check('a new build: the kept files are all the new build\'s, in one cache, the old one gone',
        Object.keys(caches).join() === cacheOf('b') && whole('b'), JSON.stringify(Object.keys(caches)));
  await page.reload({waitUntil: 'load'});
  check('and the next load is the new build\'s, and plays', await untilWaiting(page) &&
        await page.evaluate(() => !!document.querySelector('meta[name=slidix-build][content=b]')));

  // A host caught half-way through an upload: the newer worker with the older page.
  build('c', 'b', '<meta name="slidix-build" content="c">');
  fs.copyFileSync(path.join(dir, 'b', 'index.html'), path.join(dir, 'c', 'index.html'));
  site.dir = path.join(dir, 'c');
  await page.reload({waitUntil: 'load'});
  await page.evaluate(async () => (await navigator.serviceWorker.ready).update().catch(() => {}));
  await sleep(1000);
  caches = await kept();
  check('a half-uploaded build (a worker whose page does not match it): the kept build stays whole',
        Object.keys(caches).join() === cacheOf('b') && whole('b'), JSON.stringify(Object.keys(caches)));
  await page.close();
  site.server.close();
  fs.rmSync(dir, {recursive: true, force: true});
}

// The connection drops while the page comes, in its script, or stalls in the
// parts after it: a message and a way to try again, the console naming the
// file; trying again once the host is back plays. Stalled among the end
// screens' pictures, which come last, the game has started all the same and
// plays.
async function failedLoad(browser) {
  const site = await serve(published);
  for (const [where, mode, fraction] of [['dropped in the script', 'drop', 0.3],
                                         ['stalled among the end screens\' pictures', 'stall', 0.9]]) {
    site.mode = mode;
    site.dropAt = fraction;
    const page = await phone(browser, null);
    page.goto(site.url).catch(() => {});  // it never loads whole
    await sleep(5500);  // 4 s without anything more
    const shown = await page.evaluate(() => {
      const box = document.getElementById('slidix-failure');
      return box && {text: box.textContent, button: !!box.querySelector('button')};
    });
    check(`a page ${where} says so, with a button to try again`,
          !!shown && shown.button && /try again/i.test(shown.text), JSON.stringify(shown));
    check('the console names the file that failed', page.lines.some((line) => /^error: Slidix: index\.html/.test(line)),
          page.lines.join(' | '));
    if (fraction > 0.5) {
      const before = await canvasHash(page);
      await swipe(page, [300, 422], [100, 422]);
      check('stalled after the first board\'s parts, the game has started and a swipe plays',
            await untilWaiting(page) && await settled(page) !== before);
    }
    site.stalled.splice(0).forEach((socket) => socket.destroy());
    if (fraction > 0.5)
      await page.screenshot({path: path.join(shots, 'phone-failed.png')});
    site.mode = 'up';
    const reloaded = page.waitForNavigation({waitUntil: 'load', timeout: 5000}).then(() => true, () => false);
    const button = await page.$('#slidix-failure button');
    const box = await button.boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    check('once the host is back, a tap on the button draws the first board and plays',
          await reloaded && await untilWaiting(page) && await page.evaluate(() => !document.getElementById('slidix-failure')));
    await page.browserContext().close();
  }
  site.server.close();
}

// Leaving the page (no `unload` listener), coming back from the back/forward
// cache, and a frozen page (a hidden tab, a phone asleep): the game as it was.
async function pageLife(browser, site) {
  const page = await phone(browser, site.url);
  await untilWaiting(page);
  await swipe(page, [300, 422], [100, 422]);
  const played = await settled(page);
  const session = await page.createCDPSession();
  const {result} = await session.send('Runtime.evaluate', {expression: 'window'});
  const {listeners} = await session.send('DOMDebugger.getEventListeners', {objectId: result.objectId});
  const kinds = listeners.map((listener) => listener.type);
  check('the page listens to pagehide, not to unload', kinds.includes('pagehide') && !kinds.includes('unload'),
        kinds.join(' '));

  const notRestored = [];
  session.on('Page.backForwardCacheNotUsed', (event) => notRestored.push(...event.notRestoredExplanations.map((e) => e.reason)));
  await session.send('Page.enable');
  await page.evaluate(() => window.addEventListener('pageshow', (event) => { window.restored = event.persisted; }));
  await page.goto(site.url + 'elsewhere.html', {waitUntil: 'load'});
  await page.goBack({waitUntil: 'load'});
  const restored = await page.evaluate(() => window.restored === true);
  check('back from another page, the page comes from the back/forward cache with its game as it was',
        restored && (await settled(page)) === played && await waiting(page), `restored ${restored}; ${notRestored.join(' ')}`);

  await session.send('Page.setWebLifecycleState', {state: 'frozen'});
  await sleep(300);
  await session.send('Page.setWebLifecycleState', {state: 'active'});
  const thawed = await settled(page);
  await page.keyboard.press('ArrowRight');
  check('frozen and woken (a hidden tab, a phone asleep), the game is as it was and plays on',
        thawed === played && (await settled(page)) !== played);
  check('nothing in the console', page.lines.length === 0, page.lines.join(' | '));
  await page.browserContext().close();
}

// --- Run --------------------------------------------------------------------------

async function main() {
  const site = await serve(published);
  const testSite = await serve(path.join(root, 'build-web-test'));
  // Chromium as the web tests launch it (its profile removed on close); the
  // checks use puppeteer's own browser, for the phone's emulation and CDP.
  const chromium = await engines.launch('chromium');
  const browser = chromium.browser;
  const started = Date.now();
  try {
    for (const [name, run] of [['fit', () => fit(browser, site)],
                               ['touches', () => touches(browser, site)],
                               ['slide controls', () => slideControls(browser, site)],
                               ['restart', () => restart(browser, testSite)],
                               ['installed', () => installed(browser)],
                               ['failed load', () => failedLoad(browser)],
                               ['page life', () => pageLife(browser, site)]]) {
      console.log(`--- ${name}`);
      try {
        await run();
      } catch (error) {
        check(`${name} ran to its end`, false, error.stack);
      }
    }
  } finally {
    await chromium.close();
    site.server.close();
    testSite.server.close();
  }
  console.log(`screenshots in ${shots}; ${((Date.now() - started) / 1000).toFixed(1)} s`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log(`FAIL: ${error.stack}`);
  process.exit(1);
});
