// The curve's one text form through the page's owner of a module (web/editor_module.js):
// the shared table of texts and answers (tests/cases/curve_text_cases.txt, whose head says
// how it is written), read as the native unit tests read it; the text the module writes;
// and the page's sentences for what the reader refused.
//   node curve_text_test.mjs MODULE TABLE
import { readFileSync } from 'node:fs';
import { CurveAddressFragment } from '../../web/curve_address.js';
import { ReadCurveText } from '../../web/curve_text.js';
import { LoadModule, Random } from '../../support/web/scenes.mjs';

const [modulePath, tablePath] = process.argv.slice(2);

let failures = 0;
function Check(condition, what) {
  if (!condition) console.log(`FAIL ${what}`);
  if (!condition) ++failures;
}

// One escape of the table at text[at] (a backslash): [bytes, the offset after it].
function Unescape(text, at) {
  const kind = text[at + 1];
  const simple = { '\\': '\\', s: ' ', t: '\t', n: '\n', r: '\r' }[kind];
  if (simple !== undefined) return [[simple.charCodeAt(0)], at + 2];
  if (kind === 'x') {
    const hex = text.slice(at + 2, at + 4);
    if (!/^[0-9A-Fa-f]{2}$/.test(hex)) throw new Error(`a bad \\x escape at ${at}`);
    return [[parseInt(hex, 16)], at + 4];
  }
  if (kind === '{') {
    const close = text.indexOf('}', at);
    const count = Number(text.slice(at + 2, close));
    const [one, after] = text[close + 1] === '\\' ? Unescape(text, close + 1) :
      [[text.charCodeAt(close + 1)], close + 2];
    return [Array.from({ length: count }, () => one).flat(), after];
  }
  throw new Error(`a bad escape \\${kind} at ${at}`);
}

function ReadTable(path) {
  const cases = [];
  readFileSync(path, 'utf8').split('\n').forEach((line, index) => {
    if (line === '' || line.startsWith('#')) return;
    const arrow = line.lastIndexOf(' => ');
    if (arrow < 0) throw new Error(`line ${index + 1} has no =>`);
    const written = line.slice(0, arrow);
    const bytes = [];
    for (let at = 0; at < written.length;) {
      if (written[at] === '\\') {
        const [some, after] = Unescape(written, at);
        bytes.push(...some);
        at = after;
      } else {
        bytes.push(...new TextEncoder().encode(written[at]));
        ++at;
      }
    }
    cases.push({ line: index + 1, bytes: Uint8Array.from(bytes), expected: line.slice(arrow + 4) });
  });
  return cases;
}

// The answer worded as the table words it.
function Answer(read) {
  if (read.code !== 'read') {
    return `refused ${read.code} ${read.index} ${read.refused[0]}-${read.refused[1]}`;
  }
  const points = read.points.map((point) => point.join(',')).join(';');
  const clamped = read.clamped.map((index) => ` ${index}:${read.written[index].join(',')}`);
  return `points ${points}${clamped.length > 0 ? ` clamped${clamped.join('')}` : ''}`;
}

const editor = await LoadModule(modulePath);
const module = editor.module;

// --- the shared table ------------------------------------------------------------------------
{
  const cases = ReadTable(tablePath);
  Check(cases.length > 50, `the table has ${cases.length} cases`);
  for (const { line, bytes, expected } of cases) {
    // A page hands the module text: every case must be UTF-8, as the table's are.
    const text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    const answer = Answer(module.ReadCurveText(text));
    Check(answer === expected,
      `line ${line}: ${answer.slice(0, 200)}, not ${expected.slice(0, 200)}`);
  }
  console.log(`ok   ${cases.length} texts of the table read as it answers`);
}

// --- the text the module writes --------------------------------------------------------------
// It reads back as the same points, and it is the address fragment that the page writes.
{
  const random = Random(28);
  for (let round = 0; round < 200; ++round) {
    const points = Array.from({ length: module.pointCount },
      () => [random() % module.width, random() % module.height]);
    module.PlaceWithoutStep(points);
    const text = module.CurveText();
    Check(text === CurveAddressFragment(points),
      `the module writes ${text}, the page's address ${CurveAddressFragment(points)}`);
    const read = module.ReadCurveText(text);
    Check(JSON.stringify(read.points) === JSON.stringify(points), `${text} reads back as itself`);
  }
  console.log('ok   the written text reads back, and is the address the page writes');
}

// --- text beyond ASCII -----------------------------------------------------------------------
// The module reads bytes: a link with a host in another script reads whole, and what it
// refuses is quoted from the text as it was pasted.
{
  const curve = 'points=10,20;40,700;500,90;600,700;999,70;999,170;999,470;209,230;129,888';
  const link = module.ReadCurveText(`https://bücher.example/kurve?lanes=4#${curve}`);
  Check(link.code === 'read' && link.points[8].join(',') === '129,888',
    `a link with a host beyond ASCII reads as its curve: ${link.code}`);
  const words = ReadCurveText(module, 'Kurve: “points=1,2”');
  Check(words.error === 'it holds “Kurve: “points=1,2””, and it can hold only ' +
    'points=x0,y0;…;x8,y8', `words beyond ASCII are quoted as pasted: ${words.error}`);
}

// --- the page's sentences --------------------------------------------------------------------
// Numbers are quoted as the text writes them, however large; parts and pairs as they are
// written, decoded, with control characters shown as such.
{
  const good = '100,120;300,800;640,60;700,650;1200,90;1100,400;1000,980;400,500;60,900';
  const nines = '9'.repeat(400);
  const cases = [
    [`#points=${'1'.repeat(100000)}`,
      'its text after # is 100007 characters long, and a curve takes at most 2000'],
    [`#points=${'1'.repeat(2000)}`,
      'its text after # is 2007 characters long, and a curve takes at most 2000'],
    // No sentence quotes an empty text: it says what is missing in words.
    [`#points=${good};`, 'its point 9 is empty (a ; with nothing on one side), where two ' +
      'whole numbers x,y belong'],
    ['#%00%01points=1,2', 'it holds “\ufffd\ufffdpoints=1,2”, and it can hold only ' +
      'points=x0,y0;…;x8,y8'],
    ['#points=%3Cb%3E,1', 'its point 0 is “<b>,1”, which is not two whole numbers x,y'],
    ['#points=1,2;3,4', 'it holds 2 points, and the curve has 9'],
    ['#points=%E2%82', 'its text after # has a broken percent-encoding (a % code that stands ' +
      'for no character)'],
    ['points=%zz', 'its text has a broken percent-encoding (a % code that stands for no ' +
      'character)'],
    ['http://127.0.0.1:8000/?lanes=4', 'it is a link with no # before a curve: ' +
      '“http://127.0.0.1:8000/?lanes=4”'],
  ];
  for (const [text, reason] of cases) {
    const read = ReadCurveText(module, text);
    Check(read.error === reason, `${text.slice(0, 60)}: ${read.error}, not ${reason}`);
  }
  const far = good.replace('100,120', `${nines},-9007199254740993`).replace('60,900', '60%2C5000');
  const read = ReadCurveText(module, `#points=${far}`);
  Check(JSON.stringify(read.moved) === JSON.stringify([
    // As written, cut with an ellipsis where long.
    `point 0 from (${nines.slice(0, 40)}…, -9007199254740993) to (1279, 0)`,
    'point 8 from (60, 5000) to (60, 1023)']), `the points moved: ${read.moved}`);
  console.log('ok   the page words what the reader refused and moved');
}

console.log(failures === 0 ? 'PASS' : `${failures} FAILED`);
process.exit(failures === 0 ? 0 : 1);
