// The page's event queue (web/event_queue.js) over a module: a press reads the frame that
// the pass before it copied to the canvas, whatever came in the same display frame, and
// nothing reaches the module before the first pass.
//   node queue_test.mjs MODULE TOOL
import { CreateEventQueue } from '../../web/event_queue.js';
import {
  CompareFrames, FrameBytes, kFrameWidth, LoadModule, ToolFrame,
} from '../../support/web/scenes.mjs';

const [modulePath, tool] = process.argv.slice(2);
const kMouse = 1;
const kFinger = 2;
// The passes a display frame runs at most while messages wait, as the page says it does
// (docs/web.md): the test's own figure, not the queue's constant.
const kPassesPerBusyFrame = 3;

let failures = 0;
function Check(condition, what) {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
  if (!condition) ++failures;
}

// The canvas pixel at (x, y) as the last copy left it: red, white, green or black.
function Shown(editor, x, y) {
  const canvas = new Uint8Array(editor.memory.buffer, editor.EditorCanvasPixels(),
    kFrameWidth * 1024 * 4);
  const at = (y * kFrameWidth + x) * 4;
  return (canvas[at] << 16) | (canvas[at + 1] << 8) | canvas[at + 2];
}

// A module behind the page's queue. Every press is checked as it is dispatched: on a
// pixel that the canvas shows black it grabs nothing, on any other drawn pixel it grabs
// a point.
async function QueuedEditor() {
  const editor = await LoadModule(modulePath);
  const presses = [];
  const checked = {
    ...editor.module,
    Press(x, y) {
      const colour = Shown(editor, x, y);
      editor.module.Press(x, y);
      presses.push({ x, y, colour, grabbed: editor.module.Dragging(), copies: editor.copies });
    },
  };
  const queue = CreateEventQueue({ module: checked });
  return { editor, queue, presses };
}

function Down(x, y, extra = {}) {
  return { type: 'down', pointerId: kMouse, button: 0, buttons: 1, x, y, reach: 0, ...extra };
}
function Move(x, y, buttons = 1) {
  return { type: 'move', pointerId: kMouse, buttons, x, y, onCanvas: true, reach: 0 };
}
const kUp = { type: 'up', pointerId: kMouse, buttons: 0 };

function RunUntilEmpty(queue) {
  while (queue.waitingCount() > 0) queue.RunDisplayFrame();
  queue.RunPass();
}

function CheckPresses(presses, label) {
  for (const press of presses) {
    Check(press.copies > 0 && press.grabbed === (press.colour !== 0),
      `${label}: the press at (${press.x}, ${press.y}) after copy ${press.copies} ` +
      `${press.grabbed ? 'grabbed' : 'grabbed nothing'} where the canvas showed ` +
      `#${press.colour.toString(16).padStart(6, '0')}`);
  }
}

function CheckFrame(editor, scene, what) {
  const difference = CompareFrames(ToolFrame(tool, scene), FrameBytes(editor));
  Check(difference === null, what + (difference === null ? '' : `: ${difference}`));
}

// Point 7 is at (209, 230): its square covers columns 204 to 208, rows 228 to 232.
const kCases = [
  {
    name: 'press, move, release and press again in one display frame',
    before: 1,
    events: [Down(207, 230), Move(600, 600), kUp, Down(207, 230), Move(800, 800), kUp],
    // The second press comes after the copies that show point 7 at (600, 600).
    expect: [[7, 600, 600]],
  },
  {
    name: 'the same, the second press on the point where the first drag left it',
    before: 1,
    events: [Down(207, 230), Move(600, 600), kUp, Down(598, 600), Move(800, 800), kUp],
    expect: [[7, 800, 800]],
  },
  {
    name: 'a press on the background before the first pass',
    before: 0,
    events: [Down(1200, 1000), Move(640, 512), kUp],
    expect: [],
  },
  {
    name: 'a press on square 2 before the first pass',
    before: 0,
    events: [Down(497, 90), Move(640, 512), kUp],
    expect: [[2, 640, 512]],
  },
  {
    // The left button pressed while the right one is down comes as a move: that move is
    // a press and must keep its own position, not the next move's.
    name: 'a press by move followed by moves in the same display frame',
    before: 1,
    events: [Down(1200, 1000, { button: 2, buttons: 2 }), Move(497, 90, 3), Move(700, 700, 3),
      Move(812, 433, 3), Move(812, 433, 2), { ...kUp, buttons: 0 }],
    expect: [[2, 812, 433]],
  },
];
for (const testCase of kCases) {
  const { editor, queue, presses } = await QueuedEditor();
  for (let pass = 0; pass < testCase.before; ++pass) queue.RunPass();
  for (const event of testCase.events) queue.Push(event);
  Check(editor.copies === testCase.before, `${testCase.name}: nothing runs on arrival`);
  const passes = queue.RunDisplayFrame();
  Check(passes === Math.min(kPassesPerBusyFrame, testCase.events.length),
    `${testCase.name}: the display frame runs a pass per waiting event, at most ` +
    `${kPassesPerBusyFrame}: ${passes}`);
  RunUntilEmpty(queue);
  CheckPresses(presses, testCase.name);
  CheckFrame(editor, { points: testCase.expect, passes: 2 }, `${testCase.name}: the frame after`);
}

// Moves with nothing between them come to the module as the latest one alone.
{
  const { editor, queue } = await QueuedEditor();
  queue.RunPass();
  queue.Push(Down(497, 90));
  for (let step = 1; step <= 20; ++step) queue.Push(Move(500 + step * 10, 90 + step * 10));
  queue.Push(kUp);
  Check(queue.waitingCount() === 3, `a press, 20 moves and a release wait as 3 messages: ` +
    `${queue.waitingCount()}`);
  RunUntilEmpty(queue);
  CheckFrame(editor, { points: [[2, 700, 290]], passes: 2 }, 'the point is at the latest move');
}

// Moves of two pointers are two messages, each with its own position: a finger's move
// between the mouse's does not take the place of the mouse's, which drags the point.
{
  const { editor, queue } = await QueuedEditor();
  queue.RunPass();
  queue.Push(Down(497, 90));
  queue.Push(Move(812, 433));
  queue.Push({ ...Move(100, 900), pointerId: kFinger });
  queue.Push(kUp);
  Check(queue.waitingCount() === 4, `a press, two pointers' moves and a release wait as 4 ` +
    `messages: ${queue.waitingCount()}`);
  RunUntilEmpty(queue);
  CheckFrame(editor, { points: [[2, 812, 433]], passes: 2 },
    'the mouse drags the point where its own move went');
}

// A pointer whose first message is a move, its button down since before (pressed outside
// the canvas), presses nothing: only a button newly down on a move is a press.
{
  const { editor, queue, presses } = await QueuedEditor();
  queue.RunPass();
  queue.Push(Move(497, 90));
  queue.Push(Move(812, 433));
  RunUntilEmpty(queue);
  Check(presses.length === 0 && !editor.module.Dragging(),
    `a first move with the button down grabs nothing: ${presses.length} presses`);
  CheckFrame(editor, { passes: 2 }, 'the points stay where they were');
}

// Undo and redo are key messages like F1: a burst of them is taken one a pass, and each
// pass's copy shows the step before it. The page hears what each did.
{
  const editor = await LoadModule(modulePath);
  const heard = [];
  const queue = CreateEventQueue({
    module: editor.module, keyDone: (outcome, code) => heard.push([outcome, code]),
  });
  queue.RunPass();
  // A drag of point 2 as the page's queue gives it, then two more steps of the page's.
  queue.Push(Down(497, 90));
  queue.Push(Move(700, 300));
  queue.Push(kUp);
  RunUntilEmpty(queue);
  const dragged = editor.module.Points();
  editor.module.PlaceAsStep(dragged.map(([x, y], index) => index === 5 ? [100, 900] : [x, y]),
    'panel', 5);
  editor.module.PlaceAsStep(dragged.map(([x, y], index) => index === 0 ? [1200, 1000] : [x, y]),
    'paste');
  const { Z } = editor.module.ctrlKeys;
  const undo = { type: 'key', code: Z, modifiers: { ctrl: true } };
  const redo = { type: 'key', code: Z, modifiers: { ctrl: true, shift: true } };
  for (const message of [undo, undo, undo, undo, redo]) queue.Push(message);
  const passes = queue.RunDisplayFrame();
  Check(passes === kPassesPerBusyFrame && queue.waitingCount() === 5 - passes,
    `a display frame takes ${passes} of 5 undo and redo messages, one a pass`);
  RunUntilEmpty(queue);
  const outcomes = heard.slice(-5).map(([outcome]) => outcome).join(' ');
  Check(outcomes === 'undone undone undone nothing redone',
    `the page hears what each did: ${outcomes}`);
  CheckFrame(editor, { points: [[2, 700, 300]], passes: 2 },
    'three undone and one redone: the drag of point 2 is back, the frame drawn from it');
  Check(JSON.stringify(editor.module.AppliedStep()) === JSON.stringify({ kind: 'drag', point: 2 }),
    `the step redone is the drag of point 2: ${JSON.stringify(editor.module.AppliedStep())}`);
}

// Once the editor has ended, nothing more is taken.
{
  const { editor, queue } = await QueuedEditor();
  queue.RunPass();
  queue.Push(Down(497, 90));
  queue.Stop();
  queue.Push(Move(640, 512));
  queue.RunPass();
  Check(queue.waitingCount() === 0 && editor.EditorDragging() === 0,
    'after Stop the queue is empty and takes nothing');
}

process.exit(failures > 0 ? 1 : 0);
