// The copy of the module's canvas pixels to the canvas, behind the module's one import:
// the module names the rectangles it wrote since its last copy (CanvasRect in
// wasm/canvas_pixels.h: x, y, width, height), and the page puts those on the canvas, or
// the whole frame where one call for all of it is faster in this engine. A copy with no
// change puts nothing. The running editor (editor_shell.js) and the benchmarks import it.

// What one putImageData call costs beyond its pixels, in pixels copied, by engine, as the
// page's benchmark and a calibration page measured them (bench/web/page_pass.py,
// docs/performance.md): in Chromium a call costs about as much as 4,096 pixels (3.5 us,
// the whole frame 1.2 ms), so the rectangles that changed are copied where they and
// their calls cost less than the whole frame; in Firefox any call, even of 16 x 16
// pixels, costs as much as the whole frame, so it copies the whole frame. An engine not
// measured copies the whole frame, as the page did before.
export const kCallCostInPixels = { chromium: 4096, firefox: Infinity, other: Infinity };

// Which of the measured engines this is: only what the copy's choice needs.
export function CopyEngine(userAgent) {
  if (/\bFirefox\//.test(userAgent)) return 'firefox';
  // Headless Chromium names itself HeadlessChrome.
  if (/Chrom(e|ium)\//.test(userAgent)) return 'chromium';
  return 'other';
}

// pixels: the ImageData over the module's canvas pixels. callCost: one call's cost in
// pixels (kCallCostInPixels).
export function CreateCanvasCopy(context, pixels, callCost) {
  const wholeCost = pixels.width * pixels.height;
  // The canvas holds nothing of the module's yet, or lost what it held.
  let wholeNext = true;

  // Whether count rectangles at fields cost more to copy one by one than the whole frame.
  function WholeIsCheaper(fields, count) {
    let cost = count * callCost;
    for (let at = 0; at < fields.length && cost < wholeCost; at += 4) {
      cost += fields[at + 2] * fields[at + 3];
    }
    return cost >= wholeCost;
  }

  // The module's import: the rectangles that changed, four fields each.
  function Copy(fields) {
    const count = fields.length / 4;
    if (!wholeNext && count === 0) return;
    if (wholeNext || WholeIsCheaper(fields, count)) {
      context.putImageData(pixels, 0, 0);
      wholeNext = false;
      return;
    }
    for (let at = 0; at < fields.length; at += 4) {
      context.putImageData(pixels, 0, 0, fields[at], fields[at + 1], fields[at + 2],
        fields[at + 3]);
    }
  }

  return { Copy, CopyWholeNext: () => { wholeNext = true; } };
}
