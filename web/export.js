// The curve as files to keep: curve.svg, the exact curve as a drawing program takes it, and
// curve.png, the frame as the canvas shows it.

// Six times the frame's pixels: in it every Bézier control point of a uniform cubic
// B-spline segment with whole-pixel points is a whole number.
const kSvgScale = 6;
const kSvgColours = { curve: '#ffffff', polygon: '#00ff00', points: '#ff0000' };
// A point's square as the frame draws it, in frame pixels: kSvgPointSize columns left of
// the point's column and as many rows centred on its row, the point first brought as far
// into the frame as the size, so that the square lies wholly inside it.
const kSvgPointSize = 5;
const kSvgRowsAbove = Math.floor(kSvgPointSize / 2);
// The editor draws a curve point at x on frame pixel x, the square from x to x + 1 in the
// file: the curve is moved by half a pixel, so that each point lies in the middle of the
// pixel the frame shows it on.
const kSvgPixelMiddle = kSvgScale / 2;

// Segment k runs from points k to k + 3, taken round the closed curve, in the order in
// which the editor draws them. As a cubic Bézier, P0 P1 P2 P3 has the control points
// (P0 + 4 P1 + P2) / 6, (2 P1 + P2) / 3, (P1 + 2 P2) / 3 and (P1 + 4 P2 + P3) / 6,
// here times six. Each segment starts where the one before it ends.
export function CurvePathData(points) {
  const count = points.length;
  const at = (k) => points[k % count];
  const weighted = (weights, first) => [0, 1].map(
    (axis) => weights.reduce((sum, weight, entry) => sum + weight * at(first + entry)[axis], 0));
  const pair = ([x, y]) => `${x} ${y}`;
  const parts = [`M ${pair(weighted([1, 4, 1], 0))}`];
  for (let segment = 0; segment < count; ++segment) {
    const controls = [[0, 4, 2, 0], [0, 2, 4, 0], [0, 1, 4, 1]].map(
      (weights) => pair(weighted(weights, segment)));
    parts.push(`C ${controls.join(', ')}`);
  }
  parts.push('Z');
  return parts.join(' ');
}

// The control polygon as the frame draws its edges, in whole pixels of the frame (not moved
// by half a pixel as the curve is): a level edge covers columns min(x0, x1) to
// max(x0, x1) - 1 of its row (one pixel where the two meet); any other edge runs, one run
// of pixels a row, from the middle of its upper end's top side to the middle of its lower
// end's bottom side, its horizontal extent shared out over one row more than the rows
// between the ends.
export function PolygonPathData(points) {
  const s = kSvgScale;
  const half = kSvgScale / 2;
  return points.map(([x0, y0], index) => {
    const [x1, y1] = points[(index + 1) % points.length];
    if (y0 === y1) {
      const [left, right] = x0 === x1 ? [x0, x0 + 1] : [Math.min(x0, x1), Math.max(x0, x1)];
      return `M ${left * s} ${y0 * s + half} H ${right * s}`;
    }
    const [[xs, ys], [xb, yb]] = y0 < y1 ? [[x0, y0], [x1, y1]] : [[x1, y1], [x0, y0]];
    return `M ${xs * s + half} ${ys * s} L ${xb * s + half} ${(yb + 1) * s}`;
  }).join(' ');
}

// The square of a point, as x, y and side in the file's units: whole pixels of the frame,
// not moved by half a pixel as the lines are.
export function SquareRect([x, y], width, height) {
  const clamp = (value, limit) =>
    Math.min(Math.max(value, kSvgPointSize), limit - kSvgPointSize);
  const left = clamp(x, width) - kSvgPointSize;
  const top = clamp(y, height) - kSvgRowsAbove;
  return [left * kSvgScale, top * kSvgScale, kSvgPointSize * kSvgScale];
}

// The whole file: the black frame, the curve, and the polygon and the points where the
// frame shows them (not while the animation runs).
export function CurveSvg(points, width, height, withPolygon) {
  const lines = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${width * kSvgScale} ` +
      `${height * kSvgScale}" width="${width}" height="${height}">`,
    `<title>A closed uniform cubic B-spline curve with ${points.length} control points</title>`,
    `<rect width="${width * kSvgScale}" height="${height * kSvgScale}" fill="#000000"/>`,
    `<g transform="translate(${kSvgPixelMiddle} ${kSvgPixelMiddle})">`,
    // Round joins: a renderer that draws the curve as short lines would join them, where
    // the curve turns sharply, with mitred spikes that reach out of it.
    `<path id="curve" d="${CurvePathData(points)}" fill="none" stroke="${kSvgColours.curve}" ` +
      `stroke-width="${kSvgScale}" stroke-linejoin="round"/>`,
    '</g>',
  ];
  if (withPolygon) {
    lines.push(`<g id="polygon" fill="none" stroke="${kSvgColours.polygon}" ` +
      `stroke-width="${kSvgScale}">`, `<path d="${PolygonPathData(points)}"/>`, '</g>',
    `<g id="points" fill="${kSvgColours.points}">`,
    ...points.map((point) => {
      const [x, y, side] = SquareRect(point, width, height);
      return `<rect x="${x}" y="${y}" width="${side}" height="${side}"/>`;
    }),
    '</g>');
  }
  lines.push('</svg>', '');
  return lines.join('\n');
}

// A download of the blob under the name, through a link as the browser offers any. Each
// kind keeps its last address until the next one, so that a slow download still finds it.
const offeredFiles = new Map();
function OfferFile(blob, name) {
  if (offeredFiles.has(name)) URL.revokeObjectURL(offeredFiles.get(name));
  const address = URL.createObjectURL(blob);
  offeredFiles.set(name, address);
  const link = document.createElement('a');
  link.href = address;
  link.download = name;
  link.hidden = true;
  document.body.appendChild(link);
  link.click();
  link.remove();
}

export function SaveCurveSvg(points, width, height, withPolygon) {
  OfferFile(new Blob([CurveSvg(points, width, height, withPolygon)], { type: 'image/svg+xml' }),
    'curve.svg');
}

// The canvas's own pixels: the frame exactly, whatever its size on screen.
export function SaveCanvasPicture(canvas) {
  return new Promise((done, fail) => canvas.toBlob((blob) => {
    if (!blob) {
      fail(new Error('the browser made no picture of the canvas'));
      return;
    }
    OfferFile(blob, 'curve.png');
    done();
  }, 'image/png'));
}
