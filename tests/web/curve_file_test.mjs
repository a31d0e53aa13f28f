// Opening a saved curve (web/curve_file.js), in Node against the page's own modules: every
// curve that Save as SVG writes comes back exactly from its path, and a path changed after
// saving, or a file that is none, is refused. What only a browser's DOMParser shows runs in
// the browser tests.
//   node curve_file_test.mjs
import { CurvePathData } from '../../web/export.js';
import { kCurveFileMaxBytes, ReadCurveFile, ReadCurvePathData } from '../../web/curve_file.js';

const kCount = 9;
const kLimits = [1279, 1023];
const kCurves = 1000;

let failures = 0;
function Check(condition, what) {
  if (!condition) {
    console.log(`FAIL ${what}`);
    ++failures;
  }
  return condition;
}

function Random(seed) {
  let state = seed >>> 0 || 1;
  return (limit) => {
    state ^= state << 13; state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5; state >>>= 0;
    return state % limit;
  };
}

// Points anywhere in the frame, with coordinates on its edges and corners often.
function RandomCurve(random) {
  const coordinate = (limit) => [0, limit, random(limit + 1)][random(3) === 0 ? random(2) : 2];
  return Array.from({ length: kCount }, () => kLimits.map(coordinate));
}

const Same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
const Read = (pathData) => ReadCurvePathData(pathData, kCount, kLimits);

// --- a curve that every reader can check by hand --------------------------------------------
{
  // Nine points at one place: every control point of every piece is that place times six.
  const piece = 'C 60 120, 60 120, 60 120';
  const read = Read(`M 60 120 ${Array(kCount).fill(piece).join(' ')} Z`);
  Check(Same(read.points, Array(kCount).fill([10, 20])),
    `nine points at (10, 20) read from their path: ${JSON.stringify(read)}`);
}

// --- every saved curve comes back exactly ----------------------------------------------
const random = Random(Number(process.env.EDITOR_WEB_SEED ?? 20261231));
let comeBack = 0;
for (let curve = 0; curve < kCurves; ++curve) {
  const points = RandomCurve(random);
  const read = Read(CurvePathData(points));
  if (Check(Same(read.points, points),
    `curve ${JSON.stringify(points)} comes back: ${JSON.stringify(read)}`)) ++comeBack;
}
console.log(`${comeBack} of ${kCurves} random curves came back exactly from their paths`);

// --- paths changed after saving ---------------------------------------------------------
function Numbers(pathData) { return pathData.split(/([\s,]+)/); }
function Refused(pathData, what) {
  const read = Read(pathData);
  Check(read.error !== undefined && read.points === undefined,
    `${what} is refused: ${JSON.stringify(read)}`);
}
{
  const points = RandomCurve(random);
  const saved = CurvePathData(points);
  const parts = Numbers(saved);
  // Every number, one unit up and one down.
  parts.forEach((part, index) => {
    if (!/^\d+$/.test(part)) return;
    for (const change of [1, -1]) {
      const changed = [...parts];
      changed[index] = String(Number(part) + change);
      Refused(changed.join(''), `the path with number ${index / 2} changed by ${change}`);
    }
  });
  const pieces = saved.split(' C ');
  const swapped = [...pieces];
  [swapped[2], swapped[5]] = [swapped[5], swapped[2]];
  Refused(swapped.join(' C '), 'the path with its pieces 2 and 5 swapped');
  Refused([...pieces.slice(0, kCount - 1), `${pieces[kCount].split(' Z')[0]} Z`].join(' C '),
    'the path with eight pieces');
  Refused(saved.replace(' Z', ''), 'the path with no close');
  Refused(saved.replace('M', 'L'), 'the path that starts with a line');
  Refused(saved.replace(/\d+/, '6.5'), 'a path with a fraction');
  Refused(saved.replace('M', 'M M'), 'a path with a second move');
  Refused('', 'an empty path');
  // Half pixels write whole numbers too, and every piece agrees with the next.
  Refused(CurvePathData(points.map(([x, y]) => [Math.min(x, 1000) + 0.5, y])),
    'the path of a curve half a pixel to the right');
}
{
  // Whole points outside the frame write whole numbers that invert exactly: the frame
  // decides.
  const outside = RandomCurve(random);
  for (const [index, point] of [[0, [-1, 5]], [4, [1280, 5]], [8, [5, 1024]]]) {
    const points = outside.map((old, other) => (other === index ? point : old));
    Refused(CurvePathData(points), `a curve with point ${index} at (${point.join(', ')})`);
  }
}

// --- files that are no curve, before any parser sees them ---------------------------------
{
  const noParser = { parseFromString: () => { throw new Error('the parser was reached'); } };
  const readText = (text) => ({ points: text });
  const open = (bytes) => ReadCurveFile(bytes, { parser: noParser, readText, count: kCount,
    limits: kLimits });
  const png = Uint8Array.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]);
  const cases = [
    ['an empty file', new Uint8Array(0), /empty/],
    ['a file one byte over the limit', new Uint8Array(kCurveFileMaxBytes + 1).fill(0x20),
      /262145 bytes long/],
    ['a PNG picture named curve.svg', png, /PNG picture/],
    ['bytes that are no UTF-8 text', Uint8Array.from([0x3c, 0xff, 0xfe, 0x3e]), /not a text/],
  ];
  for (const [what, bytes, reason] of cases) {
    const read = open(bytes);
    Check(read.points === undefined && reason.test(read.error ?? ''),
      `${what} is refused as ${reason}: ${JSON.stringify(read)}`);
  }
  const atLimit = new Uint8Array(kCurveFileMaxBytes).fill(0x20);
  Check(open(atLimit).points !== undefined, 'a text file of exactly 256 KiB is read');
  const text = new TextEncoder().encode(' points=1,2;3,4\n');
  Check(open(text).points === ' points=1,2;3,4\n',
    'a text file goes to the text reader whole, as written');
}

console.log(failures === 0 ? 'all passed' : `${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
