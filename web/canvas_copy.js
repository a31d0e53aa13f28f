// The copy of the module's canvas pixels to the canvas, behind the module's one import:
// the module names the rectangles that changed since its last copy (CanvasRect in
// wasm/canvas_pixels.h: x, y, width, height), and the page puts those on the canvas, or
// the whole frame where one call for all of it is faster in this engine. A copy with no
// change puts nothing. The page (web/editor.js) and the benchmarks load this file.
'use strict';

// The most rectangles for which their copies, each a putImageData call with its dirty
// rectangle, cost less than one copy of the whole frame, by engine, as the page's
// benchmark measures them (bench/web/page_pass.py, docs/performance.md). Each call costs
// far more in Firefox, where one whole copy is always cheaper than several; an engine
// not measured copies the whole frame as before.
const kMostRectsCopied = { chromium: 128, firefox: 0, other: 0 };

// Which of the measured engines this is: only what the copy's choice needs.
function CopyEngine(userAgent) {
  if (/\bFirefox\//.test(userAgent)) return 'firefox';
  // Headless Chromium names itself HeadlessChrome.
  if (/Chrom(e|ium)\//.test(userAgent)) return 'chromium';
  return 'other';
}

// pixels: the ImageData over the module's canvas pixels. memory: the module's memory,
// where the rectangles lie. mostRects: the most rectangles copied one by one.
function CreateCanvasCopy(context, pixels, memory, mostRects) {
  // The canvas holds nothing of the module's yet, or lost what it held.
  let wholeNext = true;

  function CopyWhole() {
    context.putImageData(pixels, 0, 0);
    wholeNext = false;
  }

  // The module's import: count rectangles at byte address rects.
  function Copy(rects, count) {
    if (wholeNext || count > mostRects) {
      if (wholeNext || count > 0) CopyWhole();
      return;
    }
    const fields = new Int32Array(memory.buffer, rects, count * 4);
    for (let at = 0; at < fields.length; at += 4) {
      context.putImageData(pixels, 0, 0, fields[at], fields[at + 1], fields[at + 2],
        fields[at + 3]);
    }
  }

  return { Copy, CopyWholeNext: () => { wholeNext = true; } };
}

if (typeof module !== 'undefined') {
  module.exports = { CreateCanvasCopy, CopyEngine, kMostRectsCopied };
}
