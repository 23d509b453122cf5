// Comparing a frame of the page with the desktop game's frame of the same board.
//
// Frames are raw RGB, 640 x 480. The pictures must match exactly, or within
// the tolerance that the caller gives where the canvas blends. The text may
// not: the page draws it with the browser's canvas, antialiased, where the
// desktop draws it with SDL_ttf's solid (one-bit) glyphs, and the canvas sets a
// line's box a few pixels differently. So the text is judged by its ink in the
// places where the game writes: the score in the top-left corner and the number
// on each cell. There the page's ink, weighed against the desktop's, must be of
// the same colour, amount, size and place, within the tolerances below.
'use strict';

const width = 640;
const height = 480;

// The board on the default pictures: 100 x 100 cells, the cell in row r and
// column c at (110c + 110, 110r + 30).
const cellLeft = (column) => 110 * column + 110;
const cellTop = (row) => 110 * row + 30;

// Where the game writes: the score line, and each cell's number.
const zones = [{name: 'score', x0: 0, y0: 0, x1: 260, y1: 40}];
for (let row = 0; row < 4; ++row) {
  for (let column = 0; column < 4; ++column) {
    const x = cellLeft(column);
    const y = cellTop(row);
    zones.push({name: `cell ${row},${column}`, x0: x + 5, y0: y + 20, x1: x + 95, y1: y + 80});
  }
}

// The text tolerances: the page's ink against the desktop's.
const tolerance = {
  amount: 0.2,    // total ink, as a share of the desktop's
  centre: 2,      // pixels between the centres of the ink
  size: 2,        // pixels between the widths, and between the heights, of the inked box
};

function inZone(x, y) {
  return zones.find((z) => x >= z.x0 && x < z.x1 && y >= z.y0 && y < z.y1);
}

function pixel(frame, x, y) {
  const i = 3 * (y * width + x);
  return [frame[i], frame[i + 1], frame[i + 2]];
}

// How much of the text colour `ink` covers pixel p over the bare picture b,
// from 0 to 1: p's place on the line from b to ink.
function coverage(p, b, ink) {
  let along = 0;
  let length = 0;
  for (let k = 0; k < 3; ++k) {
    along += (p[k] - b[k]) * (ink[k] - b[k]);
    length += (ink[k] - b[k]) * (ink[k] - b[k]);
  }
  return length === 0 ? 0 : Math.max(0, Math.min(1, along / length));
}

// The ink of one zone of `frame` over `bare`: amount, centre and inked box.
function inkOf(frame, bare, zone, ink) {
  let amount = 0, sx = 0, sy = 0;
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (let y = zone.y0; y < zone.y1; ++y) {
    for (let x = zone.x0; x < zone.x1; ++x) {
      const a = coverage(pixel(frame, x, y), pixel(bare, x, y), ink);
      amount += a;
      sx += a * x;
      sy += a * y;
      if (a >= 0.5) {
        x0 = Math.min(x0, x); x1 = Math.max(x1, x);
        y0 = Math.min(y0, y); y1 = Math.max(y1, y);
      }
    }
  }
  return {amount, cx: sx / amount, cy: sy / amount, w: x1 - x0 + 1, h: y1 - y0 + 1};
}

// The colour of the desktop's text in a zone: its one-bit glyphs leave the
// text colour itself on every pixel they touch. Null when there is no text.
function textColour(native, bare, zone) {
  const counts = new Map();
  for (let y = zone.y0; y < zone.y1; ++y) {
    for (let x = zone.x0; x < zone.x1; ++x) {
      const p = pixel(native, x, y);
      const b = pixel(bare, x, y);
      if (p[0] !== b[0] || p[1] !== b[1] || p[2] !== b[2]) {
        const key = p.join(',');
        counts.set(key, (counts.get(key) || 0) + 1);
      }
    }
  }
  let best = null, most = 0;
  for (const [key, n] of counts) {
    if (n > most) { best = key; most = n; }
  }
  return best && best.split(',').map(Number);
}

// Compares the page's frame `web` with the desktop's `native`; `bare` is the
// desktop's frame of the same board without the font (no text), or null for
// a frame whose text is not judged (an end picture lies over it). Outside the
// text, each channel may differ by `pictureTolerance` (0: exactly). Returns a
// list of faults, empty when the frames agree, and the measures in `report`.
function compareFrames(web, native, bare, pictureTolerance, report = []) {
  const faults = [];
  let differing = 0, worst = 0, example = null;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      if (inZone(x, y))
        continue;
      const p = pixel(web, x, y), q = pixel(native, x, y);
      const d = Math.max(Math.abs(p[0] - q[0]), Math.abs(p[1] - q[1]), Math.abs(p[2] - q[2]));
      if (d > pictureTolerance) {
        ++differing;
        if (d > worst) { worst = d; example = `(${x}, ${y}): ${p} instead of ${q}`; }
      }
    }
  }
  if (differing > 0)
    faults.push(`${differing} pixels of the pictures differ by more than ${pictureTolerance}, by up to ${worst}, e.g. ${example}`);
  if (!bare)
    return faults;

  for (const zone of zones) {
    const ink = textColour(native, bare, zone);
    if (!ink) {
      // No text here on the desktop: none on the page either.
      let stray = 0;
      for (let y = zone.y0; y < zone.y1; ++y) {
        for (let x = zone.x0; x < zone.x1; ++x) {
          const p = pixel(web, x, y), b = pixel(bare, x, y);
          if (p[0] !== b[0] || p[1] !== b[1] || p[2] !== b[2])
            ++stray;
        }
      }
      if (stray > 0)
        faults.push(`${zone.name}: ${stray} pixels drawn where the desktop draws none`);
      continue;
    }
    const n = inkOf(native, bare, zone, ink);
    const w = inkOf(web, bare, zone, ink);
    const measures = `ink ${w.amount.toFixed(0)} vs ${n.amount.toFixed(0)}, centre (${w.cx.toFixed(1)}, ${w.cy.toFixed(1)}) ` +
        `vs (${n.cx.toFixed(1)}, ${n.cy.toFixed(1)}), box ${w.w}x${w.h} vs ${n.w}x${n.h}`;
    report.push(`${zone.name} [${ink}]: ${measures}`);
    if (!(Math.abs(w.amount - n.amount) <= tolerance.amount * n.amount) ||
        !(Math.hypot(w.cx - n.cx, w.cy - n.cy) <= tolerance.centre) ||
        !(Math.abs(w.w - n.w) <= tolerance.size) || !(Math.abs(w.h - n.h) <= tolerance.size))
      faults.push(`${zone.name}: text unlike the desktop's: ${measures}`);
  }
  return faults;
}

// The 16 cells of a frame, row by row: T for a tile, . for an empty cell, ? for
// anything else (nothing drawn yet, or a picture over it). `tile` and `empty`
// are the colours of the two cell pictures at the sampled point.
function boardOf(frame, tile, empty) {
  let out = '';
  for (let row = 0; row < 4; ++row) {
    for (let column = 0; column < 4; ++column) {
      const p = pixel(frame, cellLeft(column) + 6, cellTop(row) + 50).join(',');
      out += p === tile ? 'T' : p === empty ? '.' : '?';
    }
  }
  return out;
}

module.exports = {width, height, cellLeft, cellTop, tolerance, compareFrames, boardOf, pixel};
