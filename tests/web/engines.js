// One way to drive a page in each browser engine, the engine a parameter:
//
//   const browser = await engines.launch('chromium' | 'firefox' | 'webkit');
//   const page = await browser.newPage({width, height});
//   await page.beforeScripts(fn, ...args);   // runs before the page's own scripts, at every load
//   await page.goto(url);                    // and waits for its load event
//   await page.evaluate(fn, ...args);        // in the page; a returned promise is awaited
//   await page.press('ArrowLeft');           // a real key press, from the browser's input
//   await page.press('Tab', {shift: true});  // the same with Shift held
//   await page.scriptKey('ArrowLeft');       // a KeyboardEvent made by a script, with its keyCode
//   await page.click(x, y, 'left');          // a real mouse click, in CSS pixels of the viewport
//   await page.swipe(from, to);              // real touches (browser.touch): one finger's stroke
//   await page.tap(x, y);                    // real touches: a touch down and up on the spot
//   await page.scriptSwipe(from, to);        // pointer and touch events dispatched from a script, over 40 ms
//   await page.grab();                       // the canvas's pixels, raw RGB
//   await page.console();                    // {lines, errors}: what the page wrote to its console, its errors
//   await page.screenshot(file);             // the viewport, as PNG
//   await browser.quiet();                   // until the browser's own processes are idle (at most 20 s)
//   await page.close(); await browser.close();
//
// Chromium and Firefox run headless under puppeteer-core (Chromium over CDP,
// Firefox over WebDriver BiDi); WebKit is WebKitGTK's MiniBrowser under
// WebKitWebDriver (W3C WebDriver over HTTP), on an Xvfb display of its own. Each
// launch takes a fresh profile in a temporary folder, removed at close with
// every process that the launch started, and each page is a first visit (a
// browser context of its own in Chromium and Firefox; in WebKit, one page at a
// time, whose service worker goes with it).
//
// What each engine can do:
//   - Real touches (browser.touch): Chromium (CDP Input.dispatchTouchEvent, on a
//     viewport with touch) and Firefox (BiDi input actions of a touch pointer).
//     WebKit's WebDriver turns touch actions into a mouse, and WebKitGTK refuses
//     `new TouchEvent()`: there, only scriptSwipe, which tests the page's own
//     handling of the events, not the browser's making of them.
//   - Scripts before the page's: puppeteer's evaluateOnNewDocument in Chromium
//     and Firefox. WebKit's WebDriver has none: its MiniBrowser goes through a
//     small HTTP proxy of this module that writes the scripts at the top of
//     each page's <head>.
//   - The console: puppeteer's console, page error and failed request events in
//     Chromium and Firefox; in WebKit, a script (first of the scripts above)
//     that keeps console calls, uncaught errors, unhandled rejections and
//     resources that failed to load, read back from the page. What WebKit
//     writes to the console itself, not through a script (a deprecation
//     warning, say), escapes it: the MiniBrowser hands its console to no one.
'use strict';

const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {spawn} = require('child_process');
const puppeteer = require('puppeteer-core');

const names = ['chromium', 'firefox', 'webkit'];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// keyCode, code and WebDriver key of the key names that the tests press.
const keys = {
  ArrowLeft: {keyCode: 37, webdriver: '\uE012'},
  ArrowUp: {keyCode: 38, webdriver: '\uE013'},
  ArrowRight: {keyCode: 39, webdriver: '\uE014'},
  ArrowDown: {keyCode: 40, webdriver: '\uE015'},
  Space: {key: ' ', keyCode: 32, webdriver: ' '},
  Escape: {keyCode: 27, webdriver: '\uE00C'},
  Enter: {keyCode: 13, webdriver: '\uE007'},
  Tab: {keyCode: 9, webdriver: '\uE004'},
  ShiftLeft: {key: 'Shift', keyCode: 16, webdriver: '\uE008'},
};
for (let c = 65; c <= 90; ++c) {
  const letter = String.fromCharCode(c);
  keys[`Key${letter}`] = {key: letter.toLowerCase(), keyCode: c, webdriver: letter.toLowerCase()};
}
function keyOf(name) {
  const known = keys[name];
  if (!known)
    throw new Error(`no such key: ${name}`);
  return {key: known.key || name, code: name, keyCode: known.keyCode, webdriver: known.webdriver};
}

// The canvas as raw RGB, base64, read through a copy so that the game's own
// canvas is never read back (which Chromium would warn about in the console).
function canvasPixels() {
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
}

// A key press as a page script makes it: keydown then keyup, with keyCode (what
// Emscripten's SDL reads), on the focused element.
function dispatchKey(key) {
  const target = document.activeElement || document.body;
  for (const type of ['keydown', 'keyup'])
    target.dispatchEvent(new KeyboardEvent(type, {key: key.key, code: key.code, keyCode: key.keyCode,
                                                 which: key.keyCode, bubbles: true, cancelable: true}));
}

// One finger's stroke from `from` to `to` (CSS pixels of the viewport) in
// `steps` moves over about `ms`, dispatched from a script as a browser makes a
// real touch: for each step a pointer event of a touch pointer, then a touch
// event, on the element under the finger where it went down. Touch events are
// plain events carrying touch lists where the engine cannot make TouchEvents.
async function dispatchSwipe(from, to, steps, ms) {
  const target = document.elementFromPoint(from.x, from.y) || document.body;
  const touchable = (() => {
    try { new TouchEvent('touchstart'); new Touch({identifier: 0, target}); return true; } catch (e) { return false; }
  })();
  const touchAt = (x, y) => {
    const fields = {identifier: 7, target, clientX: x, clientY: y, pageX: x + scrollX, pageY: y + scrollY,
                    screenX: x, screenY: y, radiusX: 1, radiusY: 1, rotationAngle: 0, force: 1};
    return touchable ? new Touch(fields) : fields;
  };
  const send = (phase, x, y) => {
    const pointerType = {start: 'pointerdown', move: 'pointermove', end: 'pointerup'}[phase];
    target.dispatchEvent(new PointerEvent(pointerType, {
      pointerId: 7, pointerType: 'touch', isPrimary: true, clientX: x, clientY: y, screenX: x, screenY: y,
      button: phase === 'move' ? -1 : 0, buttons: phase === 'end' ? 0 : 1, pressure: phase === 'end' ? 0 : 0.5,
      width: 1, height: 1, bubbles: true, cancelable: true, composed: true}));
    const touch = touchAt(x, y);
    const touches = phase === 'end' ? [] : [touch];
    const init = {touches, targetTouches: touches, changedTouches: [touch], bubbles: true, cancelable: true,
                  composed: true};
    let event;
    if (touchable) {
      event = new TouchEvent(`touch${phase}`, init);
    } else {
      event = new Event(`touch${phase}`, init);
      for (const list of ['touches', 'targetTouches', 'changedTouches'])
        Object.defineProperty(event, list, {value: init[list]});
    }
    target.dispatchEvent(event);
  };
  send('start', from.x, from.y);
  for (let i = 1; i <= steps; ++i) {
    await new Promise((resolve) => setTimeout(resolve, ms / steps));
    send('move', from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
  }
  send('end', to.x, to.y);
}

// Kept as the first of WebKit's scripts before the page's: what would reach the
// console (read back as window.enginesConsole).
function keepConsole() {
  const kept = window.enginesConsole = {lines: [], errors: []};
  const text = (values) => values.map((v) => (v instanceof Error ? v.message : String(v))).join(' ');
  for (const level of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[level].bind(console);
    console[level] = (...values) => {
      kept.lines.push(text(values));
      if (level === 'error')
        kept.errors.push(text(values));
      original(...values);
    };
  }
  addEventListener('error', (event) => {
    const source = event.target;
    if (source && source !== window && (source.src || source.href))
      kept.errors.push(`${source.src || source.href}: failed to load`);
    else
      kept.errors.push(event.message || String(event.error));
  }, true);
  addEventListener('unhandledrejection', (event) => kept.errors.push(`unhandled rejection: ${event.reason}`));
}

// A script and its arguments as the text of a call.
const callText = (fn, args) => `(${fn.toString()})(${args.map((a) => JSON.stringify(a)).join(', ')});`;

function temporaryFolder(engine) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `slidix-${engine}-`));
}

// The processor time, in seconds, that the processes `pids` and all those
// under them have used so far (from /proc: a browser's helpers are its
// children, or its children's).
function processorTime(pids) {
  const parents = new Map();
  const used = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name))
      continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch (error) {
      continue;  // gone meanwhile
    }
    // After the command's name, which may hold blanks and brackets: the state,
    // then the parent's pid, ..., the user and system times (fields 14 and 15).
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(Number(name), Number(fields[1]));
    used.set(Number(name), Number(fields[11]) + Number(fields[12]));
  }
  const tree = new Set(pids);
  for (let grown = true; grown;) {
    grown = false;
    for (const [pid, parent] of parents) {
      if (!tree.has(pid) && tree.has(parent)) {
        tree.add(pid);
        grown = true;
      }
    }
  }
  let ticks = 0;
  for (const pid of tree)
    ticks += used.get(pid) || 0;
  return ticks / 100;  // USER_HZ
}

// Returns once the processes under `pids` have used under 0.02 s of processor
// in 200 ms (a tenth of a core), or after 20 s. A new browser context starts
// processes of its own, each a second or more of processor on a small machine:
// a load that measures time waits for them here.
async function quietProcesses(pids) {
  let before = processorTime(pids);
  for (let waited = 0; waited < 20000; waited += 200) {
    await sleep(200);
    const now = processorTime(pids);
    if (now - before < 0.02)
      return true;
    before = now;
  }
  return false;
}

// --- Chromium and Firefox, under puppeteer ------------------------------------------

class PuppeteerPage {
  constructor(engine, page, size, context) {
    this.engine = engine;
    this.context = context;
    this.puppeteer = page;   // for what only Chromium's CDP measures
    this.size = size;
    this.lines = [];
    this.errors = [];
    page.on('console', (message) => {
      this.lines.push(message.text());
      if (message.type() === 'error')
        this.errors.push(message.text());
    });
    page.on('pageerror', (error) => this.errors.push(error.message));
    page.on('requestfailed', (request) => {
      const failure = request.failure();
      this.errors.push(`${request.url()}: ${failure ? failure.errorText : 'failed'}`);
    });
  }
  async beforeScripts(fn, ...args) { await this.puppeteer.evaluateOnNewDocument(fn, ...args); }
  async goto(url) {
    this.lines.length = this.errors.length = 0;
    await this.puppeteer.goto(url, {waitUntil: 'load'});
  }
  async evaluate(fn, ...args) { return this.puppeteer.evaluate(fn, ...args); }
  // Puppeteer's names of keys over CDP are codes ("Space", "KeyA"); over BiDi, key values (" ", "a").
  async press(name, {shift = false} = {}) {
    const keyboard = this.puppeteer.keyboard;
    if (shift)
      await keyboard.down('Shift');
    await keyboard.press(this.engine === 'firefox' ? keyOf(name).key : name);
    if (shift)
      await keyboard.up('Shift');
  }
  async scriptKey(name) { await this.puppeteer.evaluate(dispatchKey, keyOf(name)); }
  async click(x, y, button = 'left') { await this.puppeteer.mouse.click(x, y, {button}); }
  async move(x, y) { await this.puppeteer.mouse.move(x, y); }
  async wheel(deltaY) { await this.puppeteer.mouse.wheel({deltaY}); }
  // A stroke is sent to the browser in two bursts, never one command after
  // the other's answer: on a busy machine those round trips alone stretched
  // a swipe to 500 ms in the page, which a page reads as no swipe. The first
  // burst puts the finger down and moves it half way, the second, `pause` ms
  // later, moves it on and lifts it: some 30 to 60 ms in the page. Chromium:
  // CDP touch events, sent without waiting (the browser dispatches them in
  // order). Firefox: one BiDi action sequence of a touch pointer with a pause
  // in its middle (moves with a duration cost Firefox some 40 ms more each).
  async stroke(points, pause) {
    const half = Math.ceil(points.length / 2);
    if (this.engine === 'firefox') {
      const [first, ...rest] = points;
      const actions = [{type: 'pointerMove', x: first.x, y: first.y}, {type: 'pointerDown', button: 0}];
      rest.forEach((point, i) => {
        if (i + 1 === half && pause > 0)
          actions.push({type: 'pause', duration: pause});
        actions.push({type: 'pointerMove', x: point.x, y: point.y});
      });
      actions.push({type: 'pointerUp', button: 0});
      // puppeteer's own touch calls use this browsing context's performActions.
      await this.puppeteer.mainFrame().browsingContext.performActions([
        {type: 'pointer', id: 'finger', parameters: {pointerType: 'touch'}, actions}]);
      return;
    }
    if (!this.session)
      this.session = await this.puppeteer.createCDPSession();
    const touch = (point) => [{x: point.x, y: point.y, radiusX: 0.5, radiusY: 0.5, force: 0.5, id: 1}];
    const send = (type, point) => this.session.send('Input.dispatchTouchEvent', {type, touchPoints: point ? touch(point) : []});
    const sent = points.slice(0, half).map((point, i) => send(i === 0 ? 'touchStart' : 'touchMove', point));
    if (pause > 0)
      await sleep(pause);
    sent.push(...points.slice(half).map((point) => send('touchMove', point)), send('touchEnd'));
    await Promise.all(sent);
  }
  async swipe(from, to, {steps = 4, pause = 30} = {}) {
    const points = [];
    for (let i = 0; i <= steps; ++i)
      points.push({x: Math.round(from.x + (to.x - from.x) * i / steps), y: Math.round(from.y + (to.y - from.y) * i / steps)});
    await this.stroke(points, pause);
  }
  async tap(x, y) {
    await this.stroke([{x: Math.round(x), y: Math.round(y)}], 30);
  }
  async scriptSwipe(from, to, {steps = 4, ms = 40} = {}) {
    await this.puppeteer.evaluate(dispatchSwipe, from, to, steps, ms);
  }
  async console() { return {lines: [...this.lines], errors: [...this.errors]}; }
  async grab() { return Buffer.from(await this.puppeteer.evaluate(canvasPixels), 'base64'); }
  async screenshot(file) { await this.puppeteer.screenshot({path: file}); }
  async close() {
    if (this.session)
      await this.session.detach().catch(() => {});
    await this.puppeteer.close();
    await this.context.close();
  }
}

class PuppeteerBrowser {
  constructor(engine, browser, profile) {
    this.engine = engine;
    this.browser = browser;
    this.profile = profile;
    this.touch = true;
  }
  // Each page in a browser context of its own: a first visit, with no cache,
  // storage or service worker left by the pages before it.
  async newPage({width = 800, height = 600} = {}) {
    const context = await this.browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width, height, hasTouch: this.engine === 'chromium'});
    return new PuppeteerPage(this.engine, page, {width, height}, context);
  }
  quiet() {
    return quietProcesses([this.browser.process().pid]);
  }
  async close() {
    try {
      await this.browser.close();
    } finally {
      fs.rmSync(this.profile, {recursive: true, force: true});
    }
  }
}

async function launchPuppeteer(engine) {
  const profile = temporaryFolder(engine);
  const options = engine === 'chromium' ? {
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--window-size=800,600'],
  } : {
    browser: 'firefox',
    executablePath: '/usr/bin/firefox-esr',
    // Its caches and any dot-folder go to the profile's folder too.
    env: {...process.env, HOME: profile, XDG_CACHE_HOME: path.join(profile, 'cache')},
  };
  try {
    const browser = await puppeteer.launch({...options, headless: true, userDataDir: profile});
    return new PuppeteerBrowser(engine, browser, profile);
  } catch (error) {
    fs.rmSync(profile, {recursive: true, force: true});
    throw error;
  }
}

// --- WebKit, under WebKitWebDriver --------------------------------------------------------

const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const port = server.address().port;
      server.close(() => resolve(port));
    });
  });
}

// Waits for a process's exit, at most `ms`.
function exited(child, ms) {
  if (child.exitCode !== null || child.signalCode !== null)
    return Promise.resolve();
  return Promise.race([new Promise((resolve) => child.once('exit', resolve)), sleep(ms)]);
}

// The HTTP proxy of the MiniBrowser: passes every request on, and writes
// `scripts()` at the top of the <head> of each page that is navigated to.
async function injectingProxy(scripts) {
  const server = http.createServer((request, response) => {
    const target = new URL(request.url);
    const navigation = request.headers['sec-fetch-mode'] ? request.headers['sec-fetch-mode'] === 'navigate'
                                                         : /text\/html/.test(request.headers.accept || '');
    const upstream = http.request({host: target.hostname, port: target.port, path: target.pathname + target.search,
                                   method: request.method, headers: request.headers}, (answer) => {
      const type = answer.headers['content-type'] || '';
      if (!navigation || !/text\/html/.test(type)) {
        response.writeHead(answer.statusCode, answer.headers);
        answer.pipe(response);
        return;
      }
      const parts = [];
      answer.on('data', (part) => parts.push(part));
      answer.on('end', () => {
        let body = Buffer.concat(parts);
        const encoding = answer.headers['content-encoding'];
        if (encoding === 'gzip')
          body = zlib.gunzipSync(body);
        else if (encoding === 'br')
          body = zlib.brotliDecompressSync(body);
        else if (encoding === 'deflate')
          body = zlib.inflateSync(body);
        const tag = `<script>${scripts()}</script>`;
        let html = body.toString('utf8');
        const head = /<head[^>]*>/i.exec(html);
        html = head ? html.slice(0, head.index + head[0].length) + tag + html.slice(head.index + head[0].length)
                    : tag + html;
        const headers = {...answer.headers};
        delete headers['content-encoding'];
        delete headers['transfer-encoding'];
        headers['content-length'] = Buffer.byteLength(html);
        response.writeHead(answer.statusCode, headers);
        response.end(html);
      });
    });
    upstream.on('error', () => {
      response.writeHead(502);
      response.end();
    });
    request.pipe(upstream);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return server;
}

class WebKitPage {
  constructor(browser, size) {
    this.engine = 'webkit';
    this.browser = browser;
    this.size = size;
    this.scripts = [callText(keepConsole, [])];
    this.lines = [];
    this.errors = [];
  }
  async beforeScripts(fn, ...args) { this.scripts.push(callText(fn, args)); }
  async goto(url) {
    this.lines = [];
    this.errors = [];
    await this.browser.command('POST', '/url', {url});
  }
  async evaluate(fn, ...args) {
    // The page's answer as {value} or {error}, which WebDriver carries as JSON.
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn.toString()}).apply(null, ${JSON.stringify(args)}))
        .then((value) => done({value: value === undefined ? null : value}),
              (error) => done({error: String(error && error.stack || error)}));`;
    const answer = await this.browser.command('POST', '/execute/async', {script, args: []});
    if (answer.error)
      throw new Error(`in the page: ${answer.error}`);
    const kept = await this.browser.command('POST', '/execute/sync', {
      script: 'const k = window.enginesConsole; return k ? [k.lines.splice(0), k.errors.splice(0)] : [[], []];', args: []});
    this.lines.push(...kept[0]);
    this.errors.push(...kept[1]);
    return answer.value;
  }
  async actions(sources) { await this.browser.command('POST', '/actions', {actions: sources}); }
  async press(name, {shift = false} = {}) {
    const value = keyOf(name).webdriver, held = keyOf('ShiftLeft').webdriver;
    const actions = [{type: 'keyDown', value}, {type: 'keyUp', value}];
    if (shift)
      actions.unshift({type: 'keyDown', value: held}), actions.push({type: 'keyUp', value: held});
    await this.actions([{type: 'key', id: 'keyboard', actions}]);
  }
  async scriptKey(name) { await this.evaluate(dispatchKey, keyOf(name)); }
  pointer(steps) {
    return [{type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'}, actions: steps}];
  }
  async click(x, y, button = 'left') {
    const code = {left: 0, middle: 1, right: 2}[button];
    await this.actions(this.pointer([{type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport'},
                                     {type: 'pointerDown', button: code}, {type: 'pointerUp', button: code}]));
  }
  async move(x, y) {
    await this.actions(this.pointer([{type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport'}]));
  }
  async wheel(deltaY) {
    await this.actions([{type: 'wheel', id: 'wheel', actions: [{type: 'scroll', x: Math.round(this.size.width / 2),
      y: Math.round(this.size.height / 2), deltaX: 0, deltaY, origin: 'viewport'}]}]);
  }
  async swipe() { throw new Error('WebKit makes no real touches'); }
  async tap() { throw new Error('WebKit makes no real touches'); }
  async scriptSwipe(from, to, {steps = 4, ms = 40} = {}) { await this.evaluate(dispatchSwipe, from, to, steps, ms); }
  async console() {
    await this.evaluate(() => null);
    return {lines: [...this.lines], errors: [...this.errors]};
  }
  async grab() { return Buffer.from(await this.evaluate(canvasPixels), 'base64'); }
  async screenshot(file) {
    fs.writeFileSync(file, Buffer.from(await this.browser.command('GET', '/screenshot'), 'base64'));
  }
  async close() {
    // Each page a first visit, as in Chromium and Firefox (and a service worker
    // would answer the next load of its pages from its cache, past the proxy,
    // and so without the scripts before the page's): its worker goes with it.
    // The session's HTTP cache stays (first_board.js serves every file uncached).
    await this.evaluate(async () => {
      if (navigator.serviceWorker) {
        for (const registration of await navigator.serviceWorker.getRegistrations())
          await registration.unregister();
      }
    }).catch(() => {});
    // Leaves an empty page behind, as closing a tab would (the window is the session's).
    await this.browser.command('POST', '/url', {url: 'about:blank'});
    this.browser.page = null;
  }
}

class WebKitBrowser {
  constructor() {
    this.engine = 'webkit';
    this.touch = false;
    this.page = null;
    this.children = [];
  }
  async start() {
    this.folder = temporaryFolder('webkit');
    const environment = {...process.env, HOME: this.folder, XDG_CACHE_HOME: path.join(this.folder, 'cache'),
                         XDG_DATA_HOME: path.join(this.folder, 'data'), XDG_CONFIG_HOME: path.join(this.folder, 'config'),
                         XDG_RUNTIME_DIR: this.folder};
    // Xvfb picks a free display itself and writes its number on fd 3.
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                       {stdio: ['ignore', 'ignore', 'pipe', 'pipe']});
    this.children.push(xvfb);
    const display = await new Promise((resolve, reject) => {
      let text = '';
      xvfb.stdio[3].on('data', (data) => {
        text += data;
        if (text.includes('\n'))
          resolve(text.trim());
      });
      xvfb.on('exit', (status) => reject(new Error(`Xvfb ended with ${status}`)));
    });
    this.proxy = await injectingProxy(() => (this.page ? this.page.scripts.join('\n') : ''));
    const port = await freePort();
    const driver = spawn('WebKitWebDriver', [`--port=${port}`], {env: {...environment, DISPLAY: `:${display}`},
                                                                 stdio: ['ignore', 'ignore', 'pipe']});
    this.children.push(driver);
    this.base = `http://127.0.0.1:${port}`;
    const capabilities = {
      browserName: 'MiniBrowser',
      proxy: {proxyType: 'manual', httpProxy: `127.0.0.1:${this.proxy.address().port}`, noProxy: []},
      'webkitgtk:browserOptions': {binary: miniBrowser, args: ['--automation']},
    };
    let answer;
    for (let i = 0; i < 100 && !answer; ++i) {
      try {
        answer = await (await fetch(`${this.base}/session`, {method: 'POST',
          body: JSON.stringify({capabilities: {alwaysMatch: capabilities}})})).json();
      } catch (error) {
        await sleep(100);   // not listening yet
      }
    }
    if (!answer || !answer.value || !answer.value.sessionId)
      throw new Error(`no WebKit session: ${JSON.stringify(answer)}`);
    this.session = `${this.base}/session/${answer.value.sessionId}`;
  }
  async command(method, where, body) {
    const response = await fetch(this.session + where, {method, body: body === undefined ? undefined : JSON.stringify(body)});
    const answer = await response.json();
    if (answer.value && answer.value.error)
      throw new Error(`WebDriver ${where}: ${answer.value.error}: ${answer.value.message}`);
    return answer.value;
  }
  async newPage({width = 800, height = 600} = {}) {
    if (this.page)
      throw new Error('WebKit drives one page at a time');
    // The window's rectangle includes the MiniBrowser's own bar: size it so the viewport is width x height.
    await this.command('POST', '/window/rect', {width, height});
    const inner = await this.command('POST', '/execute/sync', {script: 'return [innerWidth, innerHeight];', args: []});
    await this.command('POST', '/window/rect', {width: 2 * width - inner[0], height: 2 * height - inner[1]});
    this.page = new WebKitPage(this, {width, height});
    return this.page;
  }
  quiet() {
    return quietProcesses(this.children.map((child) => child.pid));
  }
  async close() {
    try {
      if (this.session)
        await fetch(this.session, {method: 'DELETE'}).catch(() => {});
    } finally {
      if (this.proxy)
        this.proxy.close();
      for (const child of this.children.reverse()) {
        child.kill();
        await exited(child, 3000);
      }
      fs.rmSync(this.folder, {recursive: true, force: true});
    }
  }
}

async function launch(engine) {
  if (engine === 'chromium' || engine === 'firefox')
    return launchPuppeteer(engine);
  if (engine === 'webkit') {
    const browser = new WebKitBrowser();
    try {
      await browser.start();
    } catch (error) {
      await browser.close();
      throw error;
    }
    return browser;
  }
  throw new Error(`no such engine: ${engine} (one of ${names.join(', ')})`);
}

module.exports = {names, launch, keyOf};
