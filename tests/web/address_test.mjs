// The curve's address read by the module's reader and worded by the page's own code
// (web/curve_text.js), and written by the page (web/curve_address.js): each address of the
// table gives its points, brought into the frame, or a sentence that says why it was not
// read; the fragment written for points reads back as the same points.
//   node address_test.mjs MODULE
import { readFileSync } from 'node:fs';
import { CurveAddressFragment } from '../../web/curve_address.js';
import { ReadCurveText } from '../../web/curve_text.js';
import { LoadEditorModule } from '../../web/editor_module.js';

const module = await LoadEditorModule(readFileSync(process.argv[2]), { name: process.argv[2] });
const ReadCurveAddress = (address) => ReadCurveText(module, address);

// A curve unlike the initial one, every point inside the frame.
const kSomePoints = [[100, 120], [300, 800], [640, 60], [700, 650], [1200, 90], [1100, 400],
  [1000, 980], [400, 500], [60, 900]];
const kGood = kSomePoints.map(([x, y]) => `${x},${y}`).join(';');
const kReplacement = '\ufffd';

// An address of points whose text after # is exactly length characters long: point 8's
// x padded with leading zeros, which read as the same number.
function AddressOfLength(length) {
  const rest = kGood.slice(0, kGood.lastIndexOf(';') + 1);
  const padded = '0'.repeat(length - 'points='.length - rest.length - '60,900'.length);
  return `#points=${rest}${padded}60,900`;
}

// [address, the words of the error, or the points read]
const kAddresses = [
  [`#points=${kGood}`, kSomePoints],
  [`points=${kGood}`, kSomePoints],  // without its #, as location.hash may be given
  ['#points=1,2;3,4', 'it holds 2 points, and the curve has 9'],
  ['#points=1,2', 'it holds 1 point, and the curve has 9'],
  [`#points=${kGood};5,6`, 'it holds 10 points, and the curve has 9'],
  [`#points=${kGood.replace('100,120', '1.5,120')}`,
    'its point 0 is “1.5,120”, which is not two whole numbers x,y'],
  [`#points=${kGood.replace('300,800', '1e3,800')}`, 'its point 1 is “1e3,800”'],
  [`#points=${kGood.replace('640,60', '0x10,60')}`, 'its point 2 is “0x10,60”'],
  [`#points=${kGood.replace('700,650', '+700,650')}`, 'its point 3 is “+700,650”'],
  [`#points=${kGood.replace('1200,90', ',90')}`, 'its point 4 is “,90”'],
  [`#points=${kGood.replace('1100,400', 'ab,cd')}`, 'its point 5 is “ab,cd”'],
  // No message quotes an empty text: it says what is wrong in words.
  [`#points=${kGood};`, 'its point 9 is empty (a ; with nothing on one side)'],
  [`#points=${kGood.replace(';', ';;')}`, 'its point 1 is empty'],
  [`#&points=${kGood}`, 'it has an empty part (an & with nothing on one side)'],
  [`#points=${kGood}&`, 'it has an empty part'],
  [`#points=${kGood.replace(';', ' ; ')}`, 'its point 0 is “100,120 ”'],
  // Outside the frame: moved to its edge, as a drag moves a point.
  ['#points=-5,20;40,700;500,90;600,700;99999999999,70;999,170;999,470;209,230;129,5000',
    [[0, 20], [40, 700], [500, 90], [600, 700], [1279, 70], [999, 170], [999, 470],
      [209, 230], [129, 1023]]],
  ['#points=%zz', 'broken percent-encoding'],
  ['#points=%E2%82', 'broken percent-encoding'],
  [`#points=${kGood.replaceAll(',', '%2C').replaceAll(';', '%3B')}`, kSomePoints],
  // Control characters, C0, DEL and C1, are replaced where a part is quoted.
  ['#%00%01points=1,2', `it holds “${kReplacement}${kReplacement}points=1,2”`],
  ['#points%7F=1,2', `it holds “points${kReplacement}=1,2”`],
  ['#%C2%80%C2%9Fpoints=1,2', `it holds “${kReplacement}${kReplacement}points=1,2”`],
  // Quoted up to 40 characters; longer, cut there with an ellipsis.
  [`#points=${'7'.repeat(40)};${kGood}`, `its point 0 is “${'7'.repeat(40)}”`],
  [`#points=${'7'.repeat(41)};${kGood}`, `its point 0 is “${'7'.repeat(40)}…”, which`],
  [`#points=${'😀'.repeat(41)}`, `its point 0 is “${'😀'.repeat(40)}…”`],
  // At most 2000 characters after #.
  [AddressOfLength(2000), kSomePoints],
  [AddressOfLength(2001),
    'its text after # is 2001 characters long, and a curve takes at most 2000'],
  [`#points=${'1'.repeat(100000)}`, 'is 100007 characters long, and a curve takes at most 2000'],
  [`#points=${kGood}&points=${kGood}`, 'it gives points= more than once'],
  [`#view=3&points=${kGood}`, 'it holds “view=3”, and it can hold only points=x0,y0;…;x8,y8'],
  ['#points', 'its points= holds no points'],
  ['#points=', 'its points= holds no points'],
  [`#Points=${kGood}`, 'it holds “Points='],
  ['#points=<img src=x onerror=window.hacked=1>',
    'its point 0 is “<img src=x onerror=window.hacked=1>”'],
];

let failures = 0;
function Check(condition, what) {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
  if (!condition) ++failures;
}

const started = process.hrtime.bigint();
for (const [address, expected] of kAddresses) {
  const read = ReadCurveAddress(address);
  const label = address.length > 80 ? `${address.slice(0, 60)}… (${address.length})` : address;
  if (typeof expected === 'string') {
    Check(read.error !== undefined && read.error.includes(expected) && !read.error.includes('“”'),
      `${label}: ${read.error ?? JSON.stringify(read.points)}`);
  } else {
    Check(JSON.stringify(read.points) === JSON.stringify(expected), `${label}: ` +
      (read.error ?? JSON.stringify(read.points)));
  }
}

// Numbers that a number would misquote are kept as the address writes them.
{
  const written = '9007199254740993';
  const read = ReadCurveAddress(`#points=${kGood.replace('100,120', `${written},120`)}`);
  Check(read.moved?.[0] === `point 0 from (${written}, 120) to (1279, 120)`,
    `a point's coordinates as written: ${read.moved?.[0]}`);
  const nines = '9'.repeat(400);
  const long = ReadCurveAddress(`#points=${kGood.replace('100,120', `${nines},120`)}`);
  Check(long.moved?.[0] === `point 0 from (${'9'.repeat(40)}…, 120) to (1279, 120)`,
    `400 nines quoted as written, cut with an ellipsis: ${long.moved?.[0]}`);
}

// What the page writes reads back as the same points, commas and semicolons as they are.
{
  const points = [[0, 0], [1279, 1023], ...kSomePoints.slice(2)];
  const fragment = CurveAddressFragment(points);
  Check(fragment === `points=0,0;1279,1023;${kGood.split(';').slice(2).join(';')}`,
    `the fragment of the points: ${fragment}`);
  Check(JSON.stringify(ReadCurveAddress(`#${fragment}`).points) === JSON.stringify(points),
    'the fragment reads back as its points');
}

const milliseconds = Number(process.hrtime.bigint() - started) / 1e6;
console.log(`${kAddresses.length} addresses read in ${milliseconds.toFixed(1)} ms`);
process.exit(failures > 0 ? 1 : 0);
