// Milliseconds from the start of navigation to the first frame on the page's
// canvas, in any engine of engines.js: a script that runs before the page's
// looks at one point of the canvas at every animation frame and notes the time
// (performance.now(), from the navigation's start) when it is first painted
// (opaque and not black): a cell of the board, or a plain page's paint.
'use strict';

function probe(x, y) {
  const look = () => {
    const canvas = document.getElementById('canvas');
    if (canvas && canvas.width > x && canvas.height > y) {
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
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The times of `loads` loads of `url` in `browser`, each in a page of its own,
// probed at (x, y) of the canvas. With `settle`, the address of a page of the
// same server, each page opens that page first and waits until the browser's
// processes are idle: the processes that a new page starts (in Chromium and
// Firefox, a second or more of processor each) then do not run beside the load.
async function firstFrames(browser, url, {x, y}, loads, {settle} = {}) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const page = await browser.newPage();
    try {
      if (settle) {
        await page.goto(settle);
        if (!await browser.quiet())
          console.error(`${browser.engine}: still busy after 20 s; loading anyway`);
      }
      await page.beforeScripts(probe, x, y);
      await page.goto(url);
      let at;
      for (let waited = 0; waited < 10000 && at === undefined; waited += 20) {
        at = await page.evaluate(() => window.firstFrameAt);
        if (at === undefined || at === null) {
          at = undefined;
          await sleep(20);
        }
      }
      if (at === undefined)
        throw new Error(`${url}: no frame on the canvas within 10 s`);
      times.push(at);
    } finally {
      await page.close();
    }
  }
  return times;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

module.exports = {firstFrames, median};
