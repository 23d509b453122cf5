// The first board on a phone's network, cold: how long a player waits for it.
//
// Chromium at 390 x 844 (3 device pixels a pixel, touch), its network emulation
// "Slow 4G" (562.5 ms of latency, 180 kB/s down) and its processor slowed 4
// times; build-web/ served gzip-compressed as a host serves it; a new browser
// context for every load (an empty cache, no service worker), whose processes
// have started and gone quiet before the load does (see `firstFrame`). From navigation
// to the first board on the canvas, against a page that only paints a canvas,
// measured in the same run, loads taken in turn. The network's own limit for
// the page is the plain page's time plus the page's compressed bytes over the
// link: a page that loads in one request, all of it needed, can do no better.
//
// Then the breakdown of the page's loads, in the page's own clock (ms from
// navigation, medians): the page's first and last byte (Navigation Timing);
// when the page read each block of its payload; the script started; the WebAssembly compiled and
// instantiated; the font and each picture ready; the run time ready and `main`
// entered; each mode set, picture load and font opened by the game; its first
// wait and first flip; the first board seen. A script that runs before the
// page's own notes the times by wrapping what the page calls (the payload's
// and the run time's calls, the WebAssembly API, the game's imports by their
// names): the page itself is the published one, unchanged.
//
// Usage: node benchmarks/web/phone_load.js [LOADS [FOLDER...]]
//   LOADS: loads of each page (default 10); FOLDER: the published page
//   (default build-web/); several folders (another build's, to compare) are
//   loaded in turn with the plain page, load after load, each figured apart
// Run by hand, after ./scripts/web.sh; it uses the web tests' puppeteer-core.
// Prints the figures; not a test.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(root, 'tests/web/node_modules/puppeteer-core'));
const engines = require(path.join(root, 'tests/web/engines'));
const loads = Number(process.argv[2] || 10);
const folders = (process.argv.length > 3 ? process.argv.slice(3) : [path.join(root, 'build-web')]).map((f) => path.resolve(f));

const plainPage = `<!doctype html><html><head><meta charset="utf-8"><title>plain</title>
<meta name="viewport" content="width=device-width, initial-scale=1">
<link rel="icon" href="data:,"></head><body style="margin:0">
<canvas id="canvas" width="640" height="480" style="max-width:100%"></canvas>
<script>canvas.getContext('2d').fillStyle = '#334'; canvas.getContext('2d').fillRect(0, 0, 640, 480);</script>
</body></html>`;

// What a new context shows while its processes start (see `firstFrame`).
const blankPage = '<!doctype html><title>blank</title><link rel="icon" href="data:,">';

const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.png': 'image/png',
               '.webmanifest': 'application/manifest+json'};

// Every file gzip-compressed once, at the level a host would precompress with:
// the plain page at /plain.html, the Nth folder's files under /N/.
function serve() {
  const cache = new Map();
  const compressed = (file) => {
    if (!cache.has(file)) {
      const match = /^\/(\d+)(\/.*)$/.exec(file);
      const data = file === '/plain.html' ? Buffer.from(plainPage)
                 : file === '/blank.html' ? Buffer.from(blankPage)
                 : fs.readFileSync(path.join(folders[Number(match[1])], match[2]));
      cache.set(file, zlib.gzipSync(data, {level: 9}));
    }
    return cache.get(file);
  };
  const server = http.createServer((request, response) => {
    let file = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (file.endsWith('/'))
      file += 'index.html';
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

// Runs in the page before its own scripts: notes, in `window.slidixMarks`, the
// time of each step of the load that the page's own calls reveal.
function markSteps() {
  const marks = window.slidixMarks = [];
  const mark = (what) => marks.push([what, performance.now()]);
  const seen = new Set();
  const markOnce = (what) => {
    if (!seen.has(what)) {
      seen.add(what);
      mark(what);
    }
  };
  // A global that the page sets with `var NAME = ...`: the assignment reaches
  // this setter, which hands the new value to `hook` (and a value set again
  // as it was, as index.js does with Module, to `again`).
  const watch = (name, hook, again) => {
    let value;
    Object.defineProperty(window, name, {
      configurable: true,
      get: () => value,
      set: (next) => {
        if (next === value && again)
          again();
        else if (next && next !== value)
          hook(next);
        value = next;
      },
    });
  };
  const wrapped = (fn, before, after) => function(...args) {
    before(...args);
    const result = fn.apply(this, args);
    if (after)
      after(...args);
    return result;
  };
  const whenSettled = (promise, what) => {
    promise.then(() => mark(what), () => mark(`${what} (failed)`));
    return promise;
  };
  let runTime = false;
  // Each picture decoded by the browser: the page starts its decoding as it
  // hands the picture's block on.
  let handing = null;
  if (window.createImageBitmap) {
    const decode = window.createImageBitmap;
    window.createImageBitmap = function() {
      const name = handing;
      return whenSettled(decode.apply(this, arguments), `${name} decoded`);
    };
  }
  watch('slidixPayload', (payload) => {
    payload.arrived = wrapped(payload.arrived, (name) => {
      handing = name;
      // The run time (index.js) has run by the first block after it.
      if (!runTime && typeof window.removeRunDependency === 'function') {
        runTime = true;
        // ("cp /NAME" is the run time's own, beside the page's NAME)
        window.removeRunDependency = wrapped(window.removeRunDependency, (name) => {
          if (!name.startsWith('cp '))
            mark(`${name} ready`);
        });
      }
      mark(`${name} read by the page`);
    }, (name) => mark(`${name} handed on`));
  });
  watch('slidixPage', (page) => {
    page.arrived = wrapped(page.arrived, () => mark('page read whole'));
  });
  // The game's imports that start its steps, by their names (the import
  // names themselves are minified).
  const steps = {_SDL_Init: 'SDL_Init', _SDL_SetVideoMode: 'mode set', _IMG_Load: 'picture loaded',
                 _TTF_OpenFont: 'font opened', _SDL_Flip: 'flip', __asyncjs__sleepUntilPageInput: 'wait'};
  watch('Module', (module) => {
    const ready = module.onRuntimeInitialized;
    module.onRuntimeInitialized = function() {
      mark('run time ready');
      return ready && ready.apply(this, arguments);
    };
    const instantiate = module.instantiateWasm;
    if (instantiate) {
      module.instantiateWasm = function(imports, receive) {
        mark('instantiation asked');
        for (const functions of Object.values(imports)) {
          for (const [key, fn] of Object.entries(functions)) {
            const step = typeof fn === 'function' && steps[fn.name];
            if (step) {
              let count = 0;
              functions[key] = function() {
                const n = ++count;
                const result = fn.apply(this, arguments);
                if (n <= 5)
                  mark(`${step} ${n}`);
                return result;
              };
            }
          }
        }
        return instantiate.call(this, imports, (instance, module) => {
          mark('instance received');
          return receive(instance, module);
        });
      };
    }
    let main;
    Object.defineProperty(module, '_main', {
      configurable: true,
      get: () => main && function() {
        markOnce('main entered');
        return main.apply(this, arguments);
      },
      set: (fn) => { main = fn; },
    });
  }, () => markOnce('index.js started'));
  const compile = WebAssembly.compile;
  WebAssembly.compile = function() {
    mark('WebAssembly compile started');
    return whenSettled(compile.apply(this, arguments), 'WebAssembly compiled');
  };
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function() {
    return whenSettled(instantiate.apply(this, arguments), 'WebAssembly instantiated');
  };
  // Main-thread tasks of 50 ms and more, for the time the page was busy.
  window.slidixLongTasks = [];
  try {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries())
        window.slidixLongTasks.push([entry.startTime, entry.duration]);
    }).observe({type: 'longtask', buffered: true});
  } catch (error) {
    // no long-task timing in this browser
  }
}

// Milliseconds from navigation to the first frame of the canvas that is not
// blank (the game's first board, the plain page's paint), how many of the
// page's bytes had come by then, and the steps of the load in the page's clock:
// {marks: [[step, ms]...], responseStart, responseEnd, busyAfterLastByte}.
//
// A new context starts renderer processes of its own (here one for its first
// blank page, one for the page it goes to), and starting one costs this
// machine about a second of processor. Left to overlap the load, those starts
// took one of the machine's two cores from the page being measured, and more
// from a page that needs the processor for longer than the plain page: a
// harness's cost, which a phone, whose browser keeps a process ready and has
// cores to spare, does not pay. So each load first opens a blank page of the
// same server in its new context, waits until Chromium's processes are idle
// (`quiet`), and only then turns the emulation on and loads the page: still a
// first visit, nothing of it cached.
async function firstFrame(chromium, url) {
  const context = await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(new URL('/blank.html', url).href);
  if (!await chromium.quiet())
    console.error('Chromium still busy after 20 s: loading anyway');
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
  await page.emulateNetworkConditions(puppeteer.PredefinedNetworkConditions['Slow 4G']);
  await page.emulateCPUThrottling(4);
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  const received = [];
  session.on('Network.dataReceived', (event) => received.push({id: event.requestId, at: event.timestamp,
                                                                bytes: event.dataLength}));
  let started, request;
  session.on('Network.requestWillBeSent', (event) => {
    // (the page's own request: the blank page's may still be reported)
    if (started === undefined && event.request.url === url) {
      started = event.timestamp;
      request = event.requestId;
    }
  });
  await page.evaluateOnNewDocument(markSteps);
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
  const seen = await page.evaluate(() => {
    const navigation = performance.getEntriesByType('navigation')[0];
    return {at: window.firstFrameAt, marks: window.slidixMarks, longTasks: window.slidixLongTasks,
            responseStart: navigation.responseStart, responseEnd: navigation.responseEnd};
  });
  await context.close();
  const at = seen.at;
  // CDP timestamps are seconds of a monotonic clock: how much of the page (its
  // bytes as read, uncompressed) had come by the first frame.
  const cut = started + at / 1000;
  const bytes = received.filter((r) => r.id === request && r.at <= cut + 0.001).reduce((sum, r) => sum + r.bytes, 0);
  // Main-thread time in long tasks after the last byte, up to the first frame.
  const busyAfterLastByte = seen.longTasks.reduce((sum, [start, duration]) =>
    sum + Math.max(0, Math.min(start + duration, at) - Math.max(start, seen.responseEnd)), 0);
  return {ms: at, bytes, marks: seen.marks || [], responseStart: seen.responseStart, responseEnd: seen.responseEnd,
          busyAfterLastByte};
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
};

// Prints one page's figures: its first board against the network's limit,
// and the breakdown of its loads.
function report(folder, game, plain, conditions) {
  const page = fs.readFileSync(path.join(folder, 'index.html'));
  const pageBytes = zlib.gzipSync(page, {level: 9}).length;
  const overLink = 1000 * pageBytes / conditions.download;
  const times = game.map((g) => g.ms);
  // Each load against the limit that its own plain page sets.
  const ratios = game.map((g, i) => g.ms / (plain[i] + overLink));
  const limit = median(plain) + overLink;
  const ratio = median(times) / limit;
  const range = (values) => `${Math.min(...values).toFixed(0)}-${Math.max(...values).toFixed(0)}`;
  console.log(`\n${folder}:`);
  game.forEach((g, i) => console.log(`   load ${i + 1}: the page ${g.ms.toFixed(0)} ms (${g.bytes} of its ${page.length} bytes come), ` +
                                     `the plain page ${plain[i].toFixed(0)} ms: ${ratios[i].toFixed(2)} times the limit`));
  console.log(`first board (median): the page ${median(times).toFixed(0)} ms (${range(times)}), ` +
              `the plain page ${median(plain).toFixed(0)} ms (${range(plain)})`);
  console.log(`index.html: ${pageBytes} bytes gzip (${page.length} uncompressed)`);
  console.log(`network limit (plain page + ${pageBytes} bytes at ${(conditions.download / 1000).toFixed(1)} kB/s): ` +
              `${limit.toFixed(0)} ms; the page takes ${ratio.toFixed(2)} times that (goal 1.1); ` +
              `each load against its own plain page: ${ratios.map((r) => r.toFixed(2)).sort().join(', ')} ` +
              `(highest ${Math.max(...ratios).toFixed(2)}, goal 1.3)`);

  // The breakdown: each step's median over the loads that reached it, from
  // navigation and from the page's last byte.
  const steps = new Map();
  const note = (step, load, at) => {
    if (!steps.has(step))
      steps.set(step, new Map());
    if (!steps.get(step).has(load))
      steps.get(step).set(load, at);
  };
  game.forEach((g, load) => {
    note('first byte of the page', load, g.responseStart);
    note('last byte of the page', load, g.responseEnd);
    for (const [step, at] of g.marks)
      note(step, load, at);
    note('first board seen (animation frame)', load, g.ms);
  });
  const rows = [...steps].map(([step, at]) => {
    const loadsOf = [...at.keys()];
    return {step, at: median([...at.values()]), afterLastByte: median(loadsOf.map((l) => at.get(l) - game[l].responseEnd)),
            count: loadsOf.length};
  }).sort((a, b) => a.afterLastByte - b.afterLastByte);
  console.log(`The page's load, step by step (page clock; median of ${game.length} loads; ms):`);
  console.log(`${'step'.padEnd(44)} ${'from navigation'.padStart(16)} ${'after last byte'.padStart(16)}`);
  for (const row of rows) {
    console.log(`${row.step.padEnd(44)} ${row.at.toFixed(0).padStart(16)} ${row.afterLastByte.toFixed(0).padStart(16)}` +
                (row.count < game.length ? `  (${row.count} loads)` : ''));
  }
  console.log(`main-thread long tasks between the last byte and the first board: ` +
              `${median(game.map((g) => g.busyAfterLastByte)).toFixed(0)} ms (median)`);
}

async function main() {
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}/`;
  // Chromium as the web tests launch it; puppeteer's own browser for the emulation.
  const chromium = await engines.launch('chromium');
  const browser = chromium.browser;
  const conditions = puppeteer.PredefinedNetworkConditions['Slow 4G'];
  console.log(`Chromium ${await browser.version()}, "Slow 4G": ${conditions.latency} ms latency, ` +
              `${(conditions.download / 1000).toFixed(1)} kB/s down; processor 4 times slower; ${loads} cold loads of each, in turn; ` +
              `load average ${os.loadavg().map((l) => l.toFixed(1)).join(', ')}`);
  const games = folders.map(() => []), plain = [];
  try {
    for (let i = 0; i < loads; ++i) {
      plain.push((await firstFrame(chromium, base + 'plain.html')).ms);
      for (let f = 0; f < folders.length; ++f)
        games[f].push(await firstFrame(chromium, `${base}${f}/`));
      process.stdout.write(`   load ${i + 1} of ${loads}\r`);
    }
  } finally {
    await chromium.close();
    server.close();
  }
  folders.forEach((folder, f) => report(folder, games[f], plain, conditions));
  console.log(`\nload average at the end: ${os.loadavg().map((l) => l.toFixed(1)).join(', ')}`);
}

main().catch((error) => {
  console.error(error.stack);
  process.exit(1);
});
