// Scenes for comparing a module with the native scene tool: each is the tool's command
// line and the same scene driven through the module's exports, from the start-of-run
// state of a fresh instance.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { LoadEditorModule } from '../../web/editor_module.js';

export const kSkipExitCode = 77;
// Room for a frame of the tool's output, four bytes a pixel, whatever the frame's size.
const kToolOutputBytes = 64 << 20;

// The frame's size and the keys the editor knows, as the module exports them; LoadModule
// sets them, so they hold once a module is loaded.
export let kFrameWidth = 0;
export let kFrameHeight = 0;
export let kFrameBytes = 0;
export let kKeyF1 = 0;
export let kKeyEscape = 0;

// Segment 0 with these four points has step 40 at X = 862.50006 with 8 lanes and 862.5
// exactly with 4, so the two widths draw that point one pixel apart.
export const kLaneRoundingPoints = [[730, 175], [1002, 341], [728, 848], [880, 720]];

// scene: { name, points: [[index, x, y]...], animating, steps, passes }
export function ToolArguments(scene) {
  const args = [];
  for (const [index, x, y] of scene.points ?? []) args.push('--point', `${index}=${x},${y}`);
  args.push('--animating', scene.animating ? '1' : '0');
  args.push('--steps', String(scene.steps ?? 0), '--passes', String(scene.passes ?? 2));
  return args;
}

// The frame buffer the tool renders, four bytes a pixel, pick ids included.
export function ToolFrame(tool, scene) {
  return RunTool(tool, [...ToolArguments(scene), '--format', 'frame']);
}

// A tool whose variant this processor cannot run ends with the skip code: so does the test.
export function RunTool(tool, args) {
  try {
    return execFileSync(tool, args, { maxBuffer: kToolOutputBytes });
  } catch (error) {
    if (error.status === kSkipExitCode) {
      console.log(`SKIPPED: ${tool} cannot run here: ${error.stderr}`);
      process.exit(kSkipExitCode);
    }
    throw error;
  }
}

// The seed of a test's random cases: the one given, else EDITOR_WEB_SEED, else a new one,
// which the test prints so that a failing run can be repeated.
export function ChooseSeed(given) {
  return Number(given ?? process.env.EDITOR_WEB_SEED ?? Date.now() % 1000000);
}

// xorshift32: the same seed gives the same numbers on any machine.
export function Random(seed) {
  let state = (seed * 2654435761 >>> 0) || 1;
  return () => {
    state ^= state << 13; state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5; state >>>= 0;
    return state;
  };
}

// A fresh instance, loaded as the page loads one (web/editor_module.js): its exports, with
// editor.module the page's owner of them. The copy to the canvas counts its calls in
// editor.copies, where the page would put the canvas pixels on the screen, and keeps the
// rectangles that the last one named as changed in editor.rects, each [x, y, width, height].
export async function LoadModule(path) {
  const copyCanvas = (rects) => {
    ++editor.copies;
    editor.rects = Array.from({ length: rects.length / 4 },
      (_, i) => [...rects.subarray(i * 4, i * 4 + 4)]);
  };
  const module = await LoadEditorModule(readFileSync(path), { name: path, copyCanvas });
  const editor = { ...module.exports, copies: 0, rects: [], module };
  kFrameWidth = module.width;
  kFrameHeight = module.height;
  kFrameBytes = kFrameWidth * kFrameHeight * 4;
  kKeyF1 = module.keys.F1;
  kKeyEscape = module.keys.Escape;
  return editor;
}

// As the scene tool draws it: every step a frame pass of the page's, with the animation on,
// then the points as they are after the steps, drawn passes times.
export function RenderInModule(editor, scene) {
  for (const [index, x, y] of scene.points ?? []) editor.EditorPlacePoint(index, x, y);
  editor.EditorSetAnimating(1);
  for (let step = 0; step < (scene.steps ?? 0); ++step) editor.EditorRunPass();
  editor.EditorSetAnimating(scene.animating ? 1 : 0);
  for (let pass = 0; pass < (scene.passes ?? 2); ++pass) editor.EditorRenderScene();
}

export function FrameBytes(editor) {
  return new Uint8Array(editor.memory.buffer, editor.EditorFramePixels(), kFrameBytes);
}

// null when equal; otherwise how many pixels differ and where the first one is.
export function CompareFrames(expected, actualBytes) {
  const actual = Buffer.from(actualBytes.buffer, actualBytes.byteOffset, actualBytes.byteLength);
  if (expected.length === kFrameBytes && expected.equals(actual)) return null;
  if (expected.length !== kFrameBytes) {
    return `expected ${kFrameBytes} bytes, got ${expected.length}`;
  }
  let count = 0;
  let first = -1;
  for (let i = 0; i < kFrameBytes; i += 4) {
    if (expected.readUInt32LE(i) === actual.readUInt32LE(i)) continue;
    if (first < 0) first = i;
    ++count;
  }
  const hex = (bytes) => '0x' + bytes.readUInt32LE(first).toString(16).padStart(8, '0');
  const pixel = first / 4;
  return `${count} pixels differ; the first at (${pixel % kFrameWidth}, ` +
    `${Math.floor(pixel / kFrameWidth)}): expected ${hex(expected)}, got ${hex(actual)}`;
}
