// What a module is and what its page entry points do, against the native scene tool of
// its lane width: size and interface, the canvas conversion, press, drag and keys.
//   node module_test.mjs MODULE TOOL LANES
import { readFileSync, statSync } from 'node:fs';
import {
  ChooseSeed, CompareFrames, FrameBytes, kFrameBytes, kFrameHeight, kFrameWidth, kKeyEscape,
  kKeyF1, LoadModule, Random, RunTool, ToolArguments, ToolFrame,
} from './scenes.mjs';

const [modulePath, tool, lanesText] = process.argv.slice(2);
const kMaxModuleBytes = 16384;
const kExports = [
  'memory', 'EditorRunPass', 'EditorPress', 'EditorMove', 'EditorRelease', 'EditorKeyDown',
  'EditorCanvasPixels', 'EditorFramePixels', 'EditorLanes', 'EditorFrameWidth',
  'EditorFrameHeight', 'EditorKeyF1', 'EditorKeyEscape', 'EditorRenderScene', 'EditorPlacePoint',
  'EditorSetAnimating', 'EditorTouchPress', 'EditorDragging', 'EditorControlPointCount',
  'EditorControlPoint', 'EditorAnimating', 'EditorKeyDownWithModifiers', 'EditorUndo',
  'EditorRedo', 'EditorCanUndo', 'EditorCanRedo', 'EditorAppliedStepKind',
  'EditorAppliedStepPoint', 'EditorHistoryRecord', 'EditorHistoryRecordSize',
  'EditorPointsToPlace', 'EditorPlaceCurve', 'EditorPlaceCurveWithoutStep', 'EditorCurveText',
  'EditorCurveTextCapacity', 'EditorReadCurveText', 'EditorCurveTextIndex',
  'EditorCurveTextRefusedBegin', 'EditorCurveTextRefusedEnd', 'EditorCurveTextFragmentBegin',
  'EditorCurveTextFragmentEnd', 'EditorCurveTextPoint', 'EditorCurveTextWrittenX',
  'EditorCurveTextWrittenY', 'EditorCurveTextPairBegin', 'EditorCurveTextPairEnd',
  'EditorCurveTextClamped', 'EditorPlaceReadCurve', 'EditorWriteCurveText',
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
    (wrong < 0 ? '' : `; first wrong at (${wrong % kFrameWidth}, ${Math.floor(wrong / kFrameWidth)})`));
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
  const frame = new Uint32Array(editor.memory.buffer, editor.EditorFramePixels(), kFrameWidth * kFrameHeight);
  const canvas = new Uint32Array(editor.memory.buffer, editor.EditorCanvasPixels(), kFrameWidth * kFrameHeight);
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
      editor.EditorPlacePoint(index, kEdgeX[next() % kEdgeX.length], kEdgeY[next() % kEdgeY.length]);
    } else if (choice === 4) {
      editor.EditorKeyDown(kKeyF1);
    } else if (choice === 5) {
      // A drag draws a frame per move that no conversion follows.
      const [x, y] = [10 + next() % 1260, 10 + next() % 1004];
      editor.EditorPlacePoint(index, x, y);
      editor.EditorSetAnimating(0);
      editor.EditorRunPass();
      editor.EditorPress(x - 3, y);  // on the point's marker
      for (let move = 0; move < 3; ++move) editor.EditorMove(next() % kFrameWidth, next() % kFrameHeight);
      editor.EditorRelease();
    }
    editor.EditorRunPass();
    wrong = CanvasFollowsFrame(editor);
  }
  Check(wrong === null, `over ${pass} varied passes the canvas follows the frame` +
    (wrong === null ? '' : `; pass ${pass} first differs at ${wrong}`) + ` (seed ${seed}; ` +
    `repeat with EDITOR_WEB_SEED=${seed})`);
}

// --- pick and drag ------------------------------------------------------------------------
// Point 2 starts at (500, 90); its square covers columns 495 to 499, rows 88 to 92.
const kDrags = [
  { name: 'a drag of marker 2', press: [497, 90], moves: [[600, 300], [812, 433]], expect: [[2, 812, 433]] },
  { name: 'a press on the curve grabs point 0', press: [115, 485], moves: [[300, 600]], expect: [[0, 300, 600]] },
  { name: 'a press on the polygon grabs point 0', press: [25, 360], moves: [[200, 100]], expect: [[0, 200, 100]] },
  { name: 'a press on the background grabs nothing', press: [1200, 1000], moves: [[640, 512]], expect: [] },
  { name: 'a press outside the frame grabs nothing', press: [-3, 90], moves: [[640, 512]], expect: [] },
  // Beyond 16 bits a position must not wrap around into the frame.
  { name: 'a drag far beyond the frame ends on its edge', press: [497, 90], moves: [[100000, -100000]], expect: [[2, 1279, 0]] },
  { name: 'a drag beyond the bottom left', press: [497, 90], moves: [[-70000, 70000]], expect: [[2, 0, 1023]] },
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
  { name: 'the same touch with a reach of 10 grabs nothing', at: [597, 722], reach: 10, expect: null },
  { name: 'a touch on the curve, no square in reach, grabs point 0', at: [115, 485], reach: 22, expect: 0 },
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
    JSON.stringify(points[2]) === '[500,90]', `each point reported as placed: ${JSON.stringify(points)}`);
  Check(from.EditorAnimating() === 1 && to.EditorAnimating() === 0, 'the animation flag reported');
  to.EditorSetAnimating(from.EditorAnimating());
  to.EditorRenderScene();
  to.EditorRenderScene();
  CheckFrame(to, { points: [[4, 1279, 0], [7, 3, 1023]], animating: true, passes: 2 },
    'the other module draws the same curve, animating');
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
  CheckFrame(editor, { steps: 2, passes: 2 }, 'after F1 again the animation stays where it stopped');
  Check(editor.EditorKeyDown(0x41) === 0, 'another key does nothing');
  Check(editor.EditorKeyDown(kKeyEscape) === 1, 'Escape ends the editor');
}

process.exit(failures > 0 ? 1 : 0);
