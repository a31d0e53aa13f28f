// The curve as files to keep: curve.svg, the exact curve as a drawing program takes it, and
// curve.png, the frame as the canvas shows it.
// Six times the frame's pixels: in it every Bézier control point of a uniform cubic
// B-spline segment with whole-pixel points is a whole number.
const kSvgScale = 6;
const kSvgColours = { curve: '#ffffff', polygon: '#00ff00', points: '#ff0000' };
// A point's square, in frame pixels, centred on the point.
const kSvgPointSize = 5;
// The editor draws a curve point at x on frame pixel x, the square from x to x + 1 in the
// file: the drawing is moved by half a pixel, so that each point lies in the middle of
// the pixel the frame shows it on.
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

// The whole file: the black frame, the curve, and the polygon and the points where the
// frame shows them (not while the animation runs).
export function CurveSvg(points, width, height, withPolygon) {
  const scaled = points.map(([x, y]) => [x * kSvgScale, y * kSvgScale]);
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
  ];
  if (withPolygon) {
    const half = Math.floor(kSvgPointSize / 2) * kSvgScale;
    const side = kSvgPointSize * kSvgScale;
    lines.push(`<g id="polygon" fill="none" stroke="${kSvgColours.polygon}" ` +
      `stroke-width="${kSvgScale}">`,
    `<polygon points="${scaled.map(([x, y]) => `${x},${y}`).join(' ')}"/>`, '</g>',
    `<g id="points" fill="${kSvgColours.points}">`,
    ...scaled.map(([x, y]) => `<rect x="${x - half}" y="${y - half}" width="${side}" ` +
      `height="${side}"/>`),
    '</g>');
  }
  lines.push('</g>', '</svg>', '');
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
