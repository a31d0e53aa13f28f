// What a module is and what its page entry points do, against the native scene tool of
// its lane width: size and interface, the canvas conversion, press, drag and keys.
//   node module_test.mjs MODULE TOOL LANES
import { readFileSync, statSync } from 'node:fs';
import {
  ChooseSeed, CompareFrames, FrameBytes, kFrameBytes, kFrameHeight, kFrameWidth, kKeyEscape,
  kKeyF1, LoadModule, Random, RunTool, ToolArguments, ToolFrame,
} from '../../support/web/scenes.mjs';

const [modulePath, tool, lanesText] = process.argv.slice(2);
const kMaxModuleBytes = 16384;
const kExports = [
  'memory', 'EditorRunPass', 'EditorPress', 'EditorMove', 'EditorRelease', 'EditorKeyDown',
  'EditorCanvasPixels', 'EditorFramePixels', 'EditorLanes', 'EditorFrameWidth',
  'EditorFrameHeight', 'EditorKeyF1', 'EditorKeyEscape', 'EditorRenderScene', 'EditorPlacePoint',
  'EditorSetAnimating', 'EditorTouchPress', 'EditorDragging', 'EditorControlPointCount',
  'EditorControlPoint', 'EditorAnimating', 'EditorFrameSettled', 'EditorAnimateStep',
  'EditorStoreConvertedLines', 'EditorKeyDownWithModifiers', 'EditorUndo',
  'EditorRedo', 'EditorCanUndo', 'EditorCanRedo', 'EditorAppliedStepKind',
  'EditorAppliedStepPoint', 'EditorHistoryRecord', 'EditorHistoryRecordSize',
  'EditorPointsToPlace', 'EditorPlaceCurve', 'EditorPlaceCurveWithoutStep', 'EditorCurveText',
  'EditorCurveTextCapacity', 'EditorReadCurveText', 'EditorCurveTextIndex',
  'EditorCurveTextRefusedBegin', 'EditorCurveTextRefusedEnd', 'EditorCurveTextFragmentBegin',
  'EditorCurveTextFragmentEnd', 'EditorCurveTextPoint', 'EditorCurveTextWrittenX',
  'EditorCurveTextWrittenY', 'EditorCurveTextPairBegin', 'EditorCurveTextPairEnd',
  'EditorCurveTextClamped', 'EditorPlaceReadCurve', 'EditorWriteCurveText',
  'EditorCurveTextMaxLength',
];
// The one function the module takes from the page: the copy of the canvas pixels.
const kImports = [{ module: 'page', name: 'CopyCanvas', kind: 'function' }];

let failures = 0;
function Check(condition, what) {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
  if (!condition) ++failures;
}
function CheckFrame(editor, scene, what) {
  const difference = CompareFrames(ToolFrame(tool, scene), FrameBytes(editor));
  Check(difference === null, what + (difference === null ? '' : `: ${difference}`));
}

// --- the module file ------------------------------------------------------------------------
{
  const bytes = readFileSync(modulePath);
  const module = new WebAssembly.Module(bytes);
  Check(statSync(modulePath).size <= kMaxModuleBytes,
    `the module is ${statSync(modulePath).size} bytes, at most ${kMaxModuleBytes}`);
  Check(JSON.stringify(WebAssembly.Module.imports(module)) === JSON.stringify(kImports),
    `it imports the page's copy alone: ${JSON.stringify(WebAssembly.Module.imports(module))}`);
  const names = WebAssembly.Module.exports(module).map((e) => e.name).sort();
  Check(JSON.stringify(names) === JSON.stringify([...kExports].sort()),
    `it exports exactly the page's and the tests' entry points: ${names.join(' ')}`);
  const editor = await LoadModule(modulePath);
  Check(editor.EditorLanes() === Number(lanesText), `it evaluates ${lanesText} lanes at a time`);
  Check(kFrameWidth === 1280 && kFrameHeight === 1024,
    `its frame is 1280 x 1024 pixels: ${kFrameWidth} x ${kFrameHeight}`);
  Check(kKeyF1 === 0x70 && kKeyEscape === 0x1b,
    `its keys are the Windows key codes of F1 and Escape: ${kKeyF1}, ${kKeyEscape}`);
}

// --- the pass: the frame, and the canvas's RGBA pixels from it ---------------------------
// The conversion writes only blocks drawn in this pass or the last, so the canvas is
// checked over passes in which drawn pixels move and vanish.
function CheckCanvas(editor, scene, what) {
  const rgb = RunTool(tool, ToolArguments(scene));
  const canvas = Buffer.from(editor.memory.buffer, editor.EditorCanvasPixels(), kFrameBytes);
  let wrong = -1;
  for (let p = 0; p < kFrameWidth * kFrameHeight && wrong < 0; ++p) {
    if (canvas[p * 4] !== rgb[p * 3] || canvas[p * 4 + 1] !== rgb[p * 3 + 1] ||
        canvas[p * 4 + 2] !== rgb[p * 3 + 2] || canvas[p * 4 + 3] !== 255) wrong = p;
  }
  Check(wrong < 0, `${what}: the canvas pixels are the frame as RGBA, opaque` +
    (wrong < 0 ? '' :
      `; first wrong at (${wrong % kFrameWidth}, ${Math.floor(wrong / kFrameWidth)})`));
}
// Each pass ends with the step, which moves the points but draws nothing, so the canvas
// after a pass shows the points as they were before its step.
{
  const editor = await LoadModule(modulePath);
  editor.EditorRunPass();
  Check(editor.copies === 1, `a pass copies the canvas once: ${editor.copies} copies`);
  CheckCanvas(editor, { passes: 1 }, 'the first pass');
  editor.EditorRunPass();
  CheckCanvas(editor, { passes: 2 }, 'the second pass');
  CheckFrame(editor, { passes: 2 }, 'two passes draw the initial scene with its seam closed');
  editor.EditorPress(497, 90);
  editor.EditorMove(1200, 1000);
  editor.EditorRelease();
  editor.EditorRunPass();
  CheckCanvas(editor, { points: [[2, 1200, 1000]], passes: 2 }, 'after a drag');
  editor.EditorKeyDown(kKeyF1);
  for (let step = 0; step < 30; ++step) editor.EditorRunPass();
  editor.EditorRunPass();
  CheckCanvas(editor, { points: [[2, 1200, 1000]], animating: true, steps: 30, passes: 1 },
    'after 30 animation steps');
}

// The conversion visits only the blocks that the drawing routines noted, so a write that
// went unnoted would leave the canvas behind the frame. Over a seeded run of passes in which
// points jump about, hug the edges (long horizontal runs, clamped markers) and the
// animation goes on and off, the canvas must equal the module's own frame after each pass.
function CanvasFollowsFrame(editor) {
  const pixels = kFrameWidth * kFrameHeight;
  const frame = new Uint32Array(editor.memory.buffer, editor.EditorFramePixels(), pixels);
  const canvas = new Uint32Array(editor.memory.buffer, editor.EditorCanvasPixels(), pixels);
  for (let p = 0; p < frame.length; ++p) {
    const f = frame[p];
    const rgba = (0xFF000000 | ((f & 0xFF) << 16) | (f & 0xFF00) | ((f >>> 16) & 0xFF)) >>> 0;
    if (canvas[p] !== rgba) return `(${p % kFrameWidth}, ${Math.floor(p / kFrameWidth)})`;
  }
  return null;
}
{
  const seed = ChooseSeed();
  const next = Random(seed);
  const kEdgeX = [0, 1, 4, 5, 1275, 1279];
  const kEdgeY = [0, 1, 4, 5, 1018, 1023];
  const editor = await LoadModule(modulePath);
  let wrong = null;
  let pass = 0;
  for (; pass < 150 && wrong === null; ++pass) {
    const choice = next() % 8;
    const index = next() % 9;
    if (choice < 3) {
      editor.EditorPlacePoint(index, next() % kFrameWidth, next() % kFrameHeight);
    } else if (choice === 3) {
      editor.EditorPlacePoint(index, kEdgeX[next() % kEdgeX.length],
        kEdgeY[next() % kEdgeY.length]);
    } else if (choice === 4) {
      editor.EditorKeyDown(kKeyF1);
    } else if (choice === 5) {
      // A drag draws a frame per move that no conversion follows.
      const [x, y] = [10 + next() % 1260, 10 + next() % 1004];
      editor.EditorPlacePoint(index, x, y);
      editor.EditorSetAnimating(0);
      editor.EditorRunPass();
      editor.EditorPress(x - 3, y);  // on the point's marker
      for (let move = 0; move < 3; ++move) {
        editor.EditorMove(next() % kFrameWidth, next() % kFrameHeight);
      }
      editor.EditorRelease();
    }
    const before = CanvasWords(editor).slice();
    editor.EditorRunPass();
    wrong = CanvasFollowsFrame(editor) ?? RectsMiss(editor, before);
  }
  Check(wrong === null, `over ${pass} varied passes the canvas follows the frame and the copy ` +
    `is told each pixel that changed` +
    (wrong === null ? '' : `; pass ${pass}: ${wrong}`) + ` (seed ${seed}; ` +
    `repeat with EDITOR_WEB_SEED=${seed})`);
}

// The page copies only the rectangles that the module names (web/canvas_copy.js), so a
// changed pixel outside them would stay wrong on the screen, and one inside two would be
// copied twice: every changed canvas pixel lies in exactly one rectangle, each inside the
// frame. A pass that changes nothing names none, and the page copies nothing.
function CanvasWords(editor) {
  return new Uint32Array(editor.memory.buffer, editor.EditorCanvasPixels(),
    kFrameWidth * kFrameHeight);
}
function RectsMiss(editor, before) {
  const after = CanvasWords(editor);
  const covered = new Uint8Array(after.length);
  for (const [x, y, width, height] of editor.rects) {
    const where = `rectangle ${[x, y, width, height]}`;
    if (!(x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= kFrameWidth &&
          y + height <= kFrameHeight)) return `${where} does not lie in the frame`;
    for (let row = y; row < y + height; ++row) {
      for (let p = row * kFrameWidth + x; p < row * kFrameWidth + x + width; ++p) {
        if (covered[p]++ !== 0) return `${where} overlaps another at (${p % kFrameWidth}, ${row})`;
      }
    }
  }
  if (editor.rects.length > 0 && after.every((word, p) => word === before[p])) {
    return `${editor.rects.length} rectangles named where no pixel changed`;
  }
  for (let p = 0; p < after.length; ++p) {
    if (before[p] !== after[p] && !covered[p]) {
      return `(${p % kFrameWidth}, ${Math.floor(p / kFrameWidth)}) changed outside the ` +
        `${editor.rects.length} rectangles`;
    }
  }
  return null;
}

// --- rest: a pass after which no pass can change the frame shown until input comes --------
// What the page rests on (web/pass_loop.js). Each case runs a module into the state it
// names, then passes, and lists whether EditorFrameSettled says 1 after each; a step that
// changes the curve is a function run before the passes.
const kRests = [
  // The first pass leaves the seam open, the second closes it, the third changes nothing.
  { name: 'a fresh module', passes: 4, settled: [0, 0, 1, 1] },
  // The pass after it draws the new curve joined to where the old one ended, the next one
  // closes the seam anew (a drag's move draws the scene itself, so its release needs one).
  { name: 'a point placed while at rest', then: (e) => e.EditorPlacePoint(2, 800, 600),
    before: 0, passes: 3, settled: [0, 0, 1] },
  { name: 'a point placed where it is', then: (e) => e.EditorPlacePoint(2, 500, 90),
    before: 1, passes: 1, settled: [1] },
  // A drag that has not moved yet changes no pixel, but the next move can.
  { name: 'a press on a marker', then: (e) => e.EditorPress(497, 90), before: 0, passes: 3,
    settled: [0, 0, 0] },
  { name: 'a press on the background', then: (e) => e.EditorPress(1200, 1000), before: 1,
    passes: 2, settled: [1, 1] },
  { name: 'a drag released',
    then: (e) => { e.EditorPress(497, 90); e.EditorMove(700, 300); e.EditorRelease(); },
    before: 0, passes: 3, settled: [0, 1, 1] },
  { name: 'the animation on', then: (e) => e.EditorKeyDown(kKeyF1), before: 0, passes: 5,
    settled: [0, 0, 0, 0, 0] },
  // Stopped, the points stay where the last step put them: that frame once, then rest.
  { name: 'the animation on and off',
    then: (e) => { e.EditorKeyDown(kKeyF1); e.EditorRunPass(); e.EditorKeyDown(kKeyF1); },
    before: 0, passes: 3, settled: [0, 0, 1] },
];
for (const rest of kRests) {
  const editor = await LoadModule(modulePath);
  if (rest.then) {
    for (let pass = 0; pass < 3; ++pass) editor.EditorRunPass();
    rest.then(editor);
  }
  const before = rest.then ? editor.EditorFrameSettled() : 0;
  const settled = [];
  for (let pass = 0; pass < rest.passes; ++pass) {
    editor.EditorRunPass();
    settled.push(editor.EditorFrameSettled());
  }
  Check(before === (rest.before ?? 0) && JSON.stringify(settled) === JSON.stringify(rest.settled),
    `${rest.name}: settled ${before} before the passes, then ${settled.join(' ')}, not ` +
    `${rest.before ?? 0}, then ${rest.settled.join(' ')}`);
}

// --- pick and drag ------------------------------------------------------------------------
// Point 2 starts at (500, 90); its square covers columns 495 to 499, rows 88 to 92.
const kDrags = [
  { name: 'a drag of marker 2',
    press: [497, 90], moves: [[600, 300], [812, 433]], expect: [[2, 812, 433]] },
  { name: 'a press on the curve grabs point 0',
    press: [115, 485], moves: [[300, 600]], expect: [[0, 300, 600]] },
  { name: 'a press on the polygon grabs point 0',
    press: [25, 360], moves: [[200, 100]], expect: [[0, 200, 100]] },
  { name: 'a press on the background grabs nothing',
    press: [1200, 1000], moves: [[640, 512]], expect: [] },
  { name: 'a press outside the frame grabs nothing',
    press: [-3, 90], moves: [[640, 512]], expect: [] },
  // Beyond 16 bits a position must not wrap around into the frame.
  { name: 'a drag far beyond the frame ends on its edge',
    press: [497, 90], moves: [[100000, -100000]], expect: [[2, 1279, 0]] },
  { name: 'a drag beyond the bottom left',
    press: [497, 90], moves: [[-70000, 70000]], expect: [[2, 0, 1023]] },
];
for (const drag of kDrags) {
  const editor = await LoadModule(modulePath);
  editor.EditorRunPass();
  editor.EditorRunPass();
  editor.EditorPress(...drag.press);
  for (const move of drag.moves) editor.EditorMove(...move);
  editor.EditorRelease();
  editor.EditorMove(50, 50);  // after the release nothing follows the pointer
  editor.EditorRunPass();
  CheckFrame(editor, { points: drag.expect, passes: 2 }, drag.name);
}

// --- a finger's press: the nearest square within the reach, else the pixel under it --------
// Point 3's square covers columns 595 to 599, rows 698 to 702.
const kTouches = [
  { name: 'a touch 12 px right of square 3 grabs point 3', at: [611, 700], reach: 22, expect: 3 },
  { name: 'a touch 20 px below it, in reach, grabs point 3', at: [597, 722], reach: 22, expect: 3 },
  { name: 'the same touch with a reach of 10 grabs nothing',
    at: [597, 722], reach: 10, expect: null },
  { name: 'a touch on the curve, no square in reach, grabs point 0',
    at: [115, 485], reach: 22, expect: 0 },
  { name: 'a touch on the background grabs nothing', at: [1200, 1000], reach: 22, expect: null },
];
for (const touch of kTouches) {
  const editor = await LoadModule(modulePath);
  editor.EditorRunPass();
  editor.EditorRunPass();
  editor.EditorTouchPress(...touch.at, touch.reach);
  Check(editor.EditorDragging() === (touch.expect === null ? 0 : 1),
    `${touch.name}: the drag is ${touch.expect === null ? 'off' : 'on'}`);
  editor.EditorMove(900, 900);
  editor.EditorRelease();
  Check(editor.EditorDragging() === 0, `${touch.name}: the release ends the drag`);
  editor.EditorRunPass();
  CheckFrame(editor, { points: touch.expect === null ? [] : [[touch.expect, 900, 900]], passes: 2 },
    touch.name);
}

// --- the lane switch's carry-over: what one module reports, another takes ---------------------
{
  const from = await LoadModule(modulePath);
  const to = await LoadModule(modulePath);
  from.EditorPlacePoint(4, 1279, 0);
  from.EditorPlacePoint(7, 3, 1023);
  from.EditorKeyDown(kKeyF1);
  const points = [];
  Check(from.EditorControlPointCount() === 9, `nine points: ${from.EditorControlPointCount()}`);
  for (let index = 0; index < 9; ++index) {
    const point = from.EditorControlPoint(index);
    points.push([(point << 16) >> 16, point >> 16]);
    to.EditorPlacePoint(index, ...points[index]);
  }
  Check(JSON.stringify(points[4]) === '[1279,0]' && JSON.stringify(points[7]) === '[3,1023]' &&
    JSON.stringify(points[2]) === '[500,90]',
    `each point reported as placed: ${JSON.stringify(points)}`);
  Check(from.EditorAnimating() === 1 && to.EditorAnimating() === 0, 'the animation flag reported');
  to.EditorSetAnimating(from.EditorAnimating());
  to.EditorRenderScene();
  to.EditorRenderScene();
  CheckFrame(to, { points: [[4, 1279, 0], [7, 3, 1023]], animating: true, passes: 2 },
    'the other module draws the same curve, animating');
}

// --- the page's owner of the module (web/editor_module.js): its points, and placing them --
// Placed points are drawn at once, so that the first frame copied after them, the first
// of a module that takes over from another, is the steady one: seam closed.
{
  const { module } = await LoadModule(modulePath);
  const points = module.Points();
  Check(JSON.stringify(points[2]) === '[500,90]' && points.length === 9,
    `the owner's points: ${JSON.stringify(points)}`);
  const placed = points.map(([x, y], index) => index === 4 ? [1279, 0] : [x, y]);
  module.SetAnimating(false);
  module.PlaceWithoutStep(placed);
  module.RunPass();
  const editor = { ...module.exports };
  CheckCanvas(editor, { points: [[4, 1279, 0]], passes: 2 },
    'the first frame copied after PlaceWithoutStep is the steady frame of the placed points');
  Check(JSON.stringify(module.ShownPoints()) === JSON.stringify(placed),
    'the shown points are those of the frame copied');
}
{
  // While animating, a pass steps after its copy: the frame on screen is a step behind.
  // After five passes it shows the points after four steps, as the scene tool draws them.
  const { module } = await LoadModule(modulePath);
  const { module: behind } = await LoadModule(modulePath);
  module.SetAnimating(true);
  behind.SetAnimating(true);
  for (let pass = 0; pass < 5; ++pass) module.RunPass();
  for (let pass = 0; pass < 4; ++pass) behind.RunPass();
  CheckCanvas({ ...module.exports }, { animating: true, steps: 4, passes: 1 },
    'animating, five passes');
  Check(JSON.stringify(module.ShownPoints()) === JSON.stringify(behind.Points()) &&
    JSON.stringify(module.Points()) !== JSON.stringify(behind.Points()),
    'the shown points are those after four steps, which the frame on screen shows; the ' +
    'module\'s own are a step further');
}

// --- keys ---------------------------------------------------------------------------------
{
  const editor = await LoadModule(modulePath);
  Check(editor.EditorKeyDown(kKeyF1) === 0, 'F1 does not end the editor');
  editor.EditorRunPass();
  editor.EditorRunPass();
  CheckFrame(editor, { animating: true, steps: 1, passes: 1 },
    'after F1 a pass draws the curve alone and the next one is a step further');
  Check(editor.EditorKeyDown(kKeyF1) === 0, 'F1 again does not end it either');
  editor.EditorRunPass();
  editor.EditorRunPass();
  CheckFrame(editor, { steps: 2, passes: 2 },
    'after F1 again the animation stays where it stopped');
  Check(editor.EditorKeyDown(0x41) === 0, 'another key does nothing');
  Check(editor.EditorKeyDown(kKeyEscape) === 1, 'Escape ends the editor');
}

process.exit(failures > 0 ? 1 : 0);
