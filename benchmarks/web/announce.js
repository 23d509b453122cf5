// The page's text for screen readers, measured:
//   - in each engine, from a key press to its announcement (the paragraph added
//     to the live region), beside the same key press to the canvas's change
//     (the first animation frame that finds the canvas's pixels changed);
//   - in Chromium, a long game of TURNS turns (5,000 by default; a slide that
//     moves nothing is a turn too) with the page's JavaScript heap, its number
//     of elements and of event listeners sampled as it goes, after a garbage collection.
// Both play the test page (build-web-test/) with a first board of two 2s and no
// tile after it, so that the game never ends: the 4 that they make goes from
// corner to corner, and every seventh key (the first of each round of seven
// after the first) moves nothing.
// Real key presses (engines.js). Times are the page's own clock
// (performance.now), the key's from its keydown event. Not a test: it prints
// figures, medians and ranges, and nothing fails on them.
//
// Usage: node benchmarks/web/announce.js [PRESSES [TURNS [ENGINE...]]]
//   PRESSES: key presses measured in each engine (default 40)
//   TURNS: the long game's turns (default 5000; 0 skips it)
// Needs the pages built (scripts/web.sh) and the engines installed (tests/web/run.sh).
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const root = path.resolve(__dirname, '../..');
const engines = require(path.join(root, 'tests/web/engines'));

const presses = Number(process.argv[2] || 40);
const turns = Number(process.argv[3] === undefined ? 5000 : process.argv[3]);
const engineNames = process.argv.length > 4 ? process.argv.slice(4) : engines.names;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Two 2s in the first row (columns 2 and 4), and no new tile ever (every later
// draw 1): the draws of tests/web/native_frames.sh's "two" board.
const draws = [1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1];
// Each key moves the 4 made by the first Left, but the round's first.
const round = ['ArrowLeft', 'ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowLeft'];

function serve(dir) {
  const server = http.createServer((request, response) => {
    let file = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (file === '/')
      file = '/index.html';
    fs.readFile(path.join(dir, path.normalize(file)), (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, {'Content-Type': file.endsWith('.html') ? 'text/html' : 'text/javascript'});
      response.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// In the page: the time of each keydown, of the announcement that follows it,
// and of the first animation frame after it whose canvas differs from the one
// before the key.
function watch() {
  const copy = document.createElement('canvas');
  copy.width = 640;
  copy.height = 480;
  const context = copy.getContext('2d', {willReadFrequently: true});
  const pixels = () => {
    context.drawImage(document.getElementById('canvas'), 0, 0);
    return new Uint32Array(context.getImageData(0, 0, 640, 480).data.buffer);
  };
  const differs = (a, b) => {
    for (let i = 0; i < a.length; ++i) {
      if (a[i] !== b[i])
        return true;
    }
    return false;
  };
  window.timing = {presses: []};
  addEventListener('keydown', (event) => {
    const press = {key: event.timeStamp, said: null, frame: null};
    timing.presses.push(press);
    const before = pixels();
    const look = (time) => {
      if (differs(pixels(), before))
        press.frame = performance.now();
      else if (performance.now() - press.key < 2000)
        requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }, {capture: true});
  new MutationObserver(() => {
    const press = timing.presses[timing.presses.length - 1];
    if (press && press.said === null)
      press.said = performance.now();
  }).observe(document.getElementById('slidix-said'), {childList: true});
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const range = (values) => `${Math.min(...values).toFixed(1)} to ${Math.max(...values).toFixed(1)}`;

// The test page on the benchmark's draws, once its first board is told.
async function openTestPage(browser, url) {
  const page = await browser.newPage({width: 1000, height: 700});
  await page.beforeScripts((d) => { window.slidixTest = {draws: d}; }, draws);
  await page.goto(url);
  for (let i = 0; i < 100 && !(await page.evaluate(() => document.getElementById('slidix-said').textContent)); ++i)
    await sleep(100);
  return page;
}

async function latency(name, url) {
  const browser = await engines.launch(name);
  try {
    const page = await openTestPage(browser, url);
    await page.evaluate(watch);
    let measured = 0;
    for (let i = 0; measured < presses; ++i) {
      const key = round[i % round.length];
      await page.press(key);
      // Until both came (or 2 s, for a key that moved nothing: no frame).
      for (let t = 0; t < 40; ++t) {
        const last = await page.evaluate(() => timing.presses[timing.presses.length - 1]);
        if (last && last.said !== null && last.frame !== null)
          break;
        await sleep(50);
      }
      if (i % round.length !== 0)
        ++measured;
    }
    const all = await page.evaluate(() => timing.presses);
    const moved = all.filter((p) => p.said !== null && p.frame !== null);
    const said = moved.map((p) => p.said - p.key), frame = moved.map((p) => p.frame - p.key);
    const lead = moved.map((p) => p.frame - p.said);
    console.log(`${name.padEnd(9)} ${String(moved.length).padStart(4)} presses: key to announcement ` +
                `${median(said).toFixed(1)} ms (${range(said)}), key to canvas change ${median(frame).toFixed(1)} ms ` +
                `(${range(frame)}); the announcement before the frame in ${lead.filter((d) => d >= 0).length} of ${moved.length}`);
  } finally {
    await browser.close();
  }
}

async function longGame(url) {
  const browser = await engines.launch('chromium');
  try {
    const page = await openTestPage(browser, url);
    const session = await page.puppeteer.createCDPSession();
    await session.send('Performance.enable');
    const sample = async (turn) => {
      await session.send('HeapProfiler.collectGarbage');
      const {metrics} = await session.send('Performance.getMetrics');
      const metric = (name) => metrics.find((m) => m.name === name).value;
      const said = await page.evaluate(() => document.getElementById('slidix-said').textContent);
      console.log(`   turn ${String(turn).padStart(5)}: JS heap ${(metric('JSHeapUsedSize') / 1024).toFixed(0)} KiB used of ` +
                  `${(metric('JSHeapTotalSize') / 1024).toFixed(0)}, ${metric('Nodes')} DOM nodes, ` +
                  `${await page.evaluate(() => document.getElementsByTagName('*').length)} elements, ` +
                  `${metric('JSEventListeners')} listeners; heard "${said}"`);
      return {heap: metric('JSHeapUsedSize'), nodes: metric('Nodes')};
    };
    // Five samples over the game (every 1,000 turns of the 5,000).
    const every = Math.max(1, Math.round(turns / 5));
    const samples = [await sample(0)];
    const started = Date.now();
    for (let turn = 1; turn <= turns; ++turn) {
      await page.press(round[(turn - 1) % round.length]);
      if (turn % every === 0) {
        // The announcement of this very turn, before the figures.
        for (let t = 0; t < 100; ++t) {
          const heard = await page.evaluate(() => document.getElementById('slidix-said').textContent);
          if (heard.startsWith(round[(turn - 1) % round.length].slice(5)))
            break;
          await sleep(20);
        }
        samples.push(await sample(turn));
      }
    }
    const seconds = (Date.now() - started) / 1000;
    console.log(`   ${turns} turns in ${seconds.toFixed(0)} s; the JS heap from ${(samples[1].heap / 1024).toFixed(0)} KiB ` +
                `at turn ${every} to ${(samples[samples.length - 1].heap / 1024).toFixed(0)} KiB at the end, ` +
                `DOM nodes from ${samples[1].nodes} to ${samples[samples.length - 1].nodes}`);
  } finally {
    await browser.close();
  }
}

async function main() {
  const server = await serve(path.join(root, 'build-web-test'));
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    console.log('key press to announcement, beside key press to canvas change (median, range):');
    for (const name of engineNames)
      await latency(name, url);
    if (turns > 0) {
      console.log(`a long game in Chromium, ${turns} turns:`);
      await longGame(url);
    }
  } finally {
    server.close();
  }
}

main().catch((error) => {
  console.log(error.stack);
  process.exit(1);
});
