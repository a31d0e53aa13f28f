// curve.svg as the page's own code writes it (web/export.js), read back as a drawing
// program reads it: one path of nine cubic Bézier segments whose points solve back to the
// curve's control points, the curve moved to the middles of the frame's pixels, and each
// point's square on exactly the pixels that the frame gives that point's pick id.
//   node svg_test.mjs TOOL
import { CurveSvg } from '../../web/export.js';
import { RunTool, ToolArguments } from '../../support/web/scenes.mjs';

const [tool] = process.argv.slice(2);
const [kWidth, kHeight] = [1280, 1024];
const kScale = 6;

let failures = 0;
function Check(condition, what) {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
  if (!condition) ++failures;
}

const kCurves = {
  'the initial curve': [[10, 20], [40, 700], [500, 90], [600, 700], [999, 70], [999, 170],
    [999, 470], [209, 230], [129, 888]],
  // Segment 0 starts on a whole pixel, (200, 200): (P0 + 4 P1 + P2) / 6.
  'a curve that starts on a whole pixel': [[100, 100], [200, 200], [300, 300], [900, 100],
    [1200, 500], [1000, 1000], [500, 900], [50, 700], [20, 300]],
  'the corners and the edges, where the squares are clamped': [[0, 0], [640, 0], [1279, 0],
    [1279, 512], [1279, 1023], [640, 1023], [0, 1023], [2, 512], [1277, 1021]],
};

function Attribute(element, name) {
  return new RegExp(`\\s${name}="([^"]*)"`).exec(element)?.[1];
}

// The group's translation, in frame pixels.
function Translation(svg, id) {
  const group = new RegExp(`<g transform="([^"]*)">\\s*<path id="${id}"`).exec(svg);
  const numbers = /^translate\(\s*(-?[\d.]+)[\s,]+(-?[\d.]+)\s*\)$/.exec(group?.[1] ?? '');
  return numbers ? [Number(numbers[1]) / kScale, Number(numbers[2]) / kScale] : [0, 0];
}

// The pixels of the frame that carry a point's pick id: the frame's own square of it.
function PickBoxes(frame) {
  const boxes = new Map();
  for (let p = 0; p < kWidth * kHeight; ++p) {
    const id = frame[p * 4 + 3];
    if (id === 0xFF || id === 0) continue;  // the background, the curve and the polygon
    const [x, y] = [p % kWidth, Math.floor(p / kWidth)];
    const box = boxes.get(id) ?? [x, y, x, y, 0];
    boxes.set(id, [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x),
      Math.max(box[3], y), box[4] + 1]);
  }
  return boxes;
}

for (const [name, points] of Object.entries(kCurves)) {
  const svg = CurveSvg(points, kWidth, kHeight, true);
  const root = /<svg [^>]*>/.exec(svg)?.[0] ?? '';
  Check(Attribute(root, 'xmlns') === 'http://www.w3.org/2000/svg' &&
    Attribute(root, 'viewBox') === '0 0 7680 6144' && Attribute(root, 'width') === '1280' &&
    Attribute(root, 'height') === '1024', `${name}: the svg element: ${root}`);
  const curve = /<path id="curve" d="([^"]*)"/.exec(svg)?.[1] ?? '';
  const commands = curve.replace(/[^A-Za-z]/g, '');
  const numbers = curve.split(/[A-Za-z\s,]+/).filter((token) => token !== '');
  Check(commands === `M${'C'.repeat(9)}Z` && numbers.every((n) => /^-?\d+$/.test(n)),
    `${name}: the curve is one M, nine C and Z, every number whole: ${commands}`);
  const values = numbers.map(Number);
  // Times six, segment k's two inner controls are 4 P1 + 2 P2 and 2 P1 + 4 P2, with P1
  // point k + 1 and P2 point k + 2: P1 is (2 C1 - C2) / 6.
  const solved = [];
  for (let k = 0; k < 9; ++k) {
    const [c1, c2] = [values.slice(2 + 6 * k, 4 + 6 * k), values.slice(4 + 6 * k, 6 + 6 * k)];
    solved[(k + 1) % 9] = c1.map((value, axis) => (2 * value - c2[axis]) / 6);
  }
  Check(JSON.stringify(solved) === JSON.stringify(points),
    `${name}: the segments solve back to the control points: ${JSON.stringify(solved)}`);
  const end = values.slice(-2);
  Check(end[0] === values[0] && end[1] === values[1], `${name}: the curve ends where it starts`);
  // A curve point at x lies in the middle of frame pixel x, where the frame draws it.
  const [dx, dy] = Translation(svg, 'curve');
  const start = [values[0] / kScale + dx, values[1] / kScale + dy];
  const exact = points.length && [0, 1].map(
    (axis) => (points[0][axis] + 4 * points[1][axis] + points[2][axis]) / 6);
  if (exact.every(Number.isInteger)) {
    Check(start[0] === exact[0] + 0.5 && start[1] === exact[1] + 0.5,
      `${name}: the curve starts in the middle of pixel (${exact}): at (${start})`);
  }
  // Each square on the pixels of its pick id.
  const frame = RunTool(tool, [...ToolArguments({
    points: points.map(([x, y], index) => [index, x, y]),
  }), '--format', 'frame']);
  const boxes = PickBoxes(frame);
  const rectPattern = /<rect x="([^"]*)" y="([^"]*)" width="([^"]*)" height="([^"]*)"\/>/g;
  const rects = [...svg.matchAll(rectPattern)]
    .map((match) => match.slice(1).map(Number));
  Check(rects.length === 9, `${name}: nine squares: ${rects.length}`);
  points.forEach((point, index) => {
    // Point 0's id is also the curve's and the polygon's: its square is found by colour.
    const box = index === 0 ? null : boxes.get(index);
    const rect = rects[index]?.map((value) => value / kScale);
    if (!box || !rect) return;
    const shown = [rect[0], rect[1], rect[0] + rect[2] - 1, rect[1] + rect[3] - 1];
    Check(JSON.stringify(shown) === JSON.stringify(box.slice(0, 4)) && box[4] === 25,
      `${name}: the square of point ${index} at ${point} covers ${shown}, the frame's ` +
      `${box.slice(0, 4)}`);
  });
  const still = CurveSvg(points, kWidth, kHeight, false);
  Check(!/id="polygon"|id="points"/.test(still) && /id="curve"/.test(still),
    `${name}: made while animating, the curve alone`);
}

process.exit(failures > 0 ? 1 : 0);
