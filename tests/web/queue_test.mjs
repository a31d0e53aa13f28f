// The page's event queue (web/event_queue.js) over a module: a press reads the frame that
// the pass before it copied to the canvas, whatever came in the same display frame, and
// nothing reaches the module before the first pass.
//   node queue_test.mjs MODULE TOOL
import { CreateEventQueue, kPassesPerDisplayFrame } from '../../web/event_queue.js';
import { CompareFrames, FrameBytes, kFrameWidth, LoadModule, ToolFrame } from './scenes.mjs';

const [modulePath, tool] = process.argv.slice(2);
const kMouse = 1;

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
  Check(passes === Math.min(kPassesPerDisplayFrame, testCase.events.length),
    `${testCase.name}: the display frame runs a pass per waiting event, at most ` +
    `${kPassesPerDisplayFrame}: ${passes}`);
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
