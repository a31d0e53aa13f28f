// Seeded sequences of a mouse user's events, fed to the module through the page's own event
// queue (web/event_queue.js) and to the native core through the Windows loop's pass
// (the replay tool: RunFramePass over window messages). At every copy the frame, pick ids
// included, the drag flag and the nine points must be the native ones.
//   node differential.mjs MODULE REPLAY_TOOL [SECONDS]
// SECONDS (default 3) bounds the run; EDITOR_WEB_SEED repeats one.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { LoadEditorModule } from '../../web/editor_module.js';
import { CreateEventQueue } from '../../web/event_queue.js';
import { ChooseSeed, kSkipExitCode, Random } from '../../support/web/scenes.mjs';

const [modulePath, tool, secondsText] = process.argv.slice(2);
const kSeconds = Number(secondsText ?? 3);
const kMouse = 1;
const kColours = { marker: 0xFF0000, curve: 0xFFFFFF, polygon: 0x00FF00, background: 0 };

// FNV-1a over the frame's 32-bit words, as the replay tool hashes its frame.
function FrameHash(words) {
  let hash = 2166136261;
  for (let i = 0; i < words.length; ++i) hash = Math.imul(hash ^ words[i], 16777619);
  return hash >>> 0;
}

// A module loaded as the page loads one; at each copy it notes what the replay tool notes.
async function LoadEditor(bytes) {
  const copies = [];
  let frame = null;
  const module = await LoadEditorModule(bytes, {
    copyCanvas: () => {
      const points = module.Points().map(([x, y]) => `${x},${y}`);
      copies.push(`${FrameHash(frame)} ${module.Dragging() ? 1 : 0} ${points.join(' ')}`);
    },
  });
  const { exports } = module;
  frame = new Uint32Array(exports.memory.buffer, exports.EditorFramePixels(),
    module.width * module.height);
  return { module, frame, copies };
}

// A pixel of the frame as it is now that shows the colour wanted, found by trying random
// pixels; null if none turned up.
function PixelShowing(frame, colour, next) {
  for (let attempt = 0; attempt < 400; ++attempt) {
    const p = next() % frame.length;
    if ((frame[p] & 0xFFFFFF) === colour) return [p % 1280, Math.floor(p / 1280)];
  }
  return null;
}

// Where a press aims: on or next to a point's square, on the curve, on the polygon or on
// the background.
function PressTarget(loaded, next) {
  const kind = ['marker', 'marker', 'curve', 'polygon', 'background'][next() % 5];
  if (kind === 'marker') {
    const [x, y] = loaded.module.Points()[next() % 9];
    return [x - 7 + next() % 9, y - 3 + next() % 7];
  }
  return PixelShowing(loaded.frame, kColours[kind], next) ?? [next() % 1280, next() % 1024];
}

function MoveTarget(next) {
  // Now and then past the frame's edges, as a captured drag goes.
  if (next() % 8 === 0) return [-400 + next() % 2100, -400 + next() % 1800];
  return [next() % 1280, next() % 1024];
}

// One user's events in display frames: bursts between them, quiet runs while animating.
// Returns the replay tool's commands; the module's copies are in loaded.copies.
function RunSequence(loaded, next, counts) {
  const commands = ['reset'];
  const queue = CreateEventQueue({ module: loaded.module });
  let down = false;
  function Post(message, command) {
    queue.Push({ pointerId: kMouse, button: 0, onCanvas: true, reach: 0, ...message });
    commands.push(command);
    ++counts.events;
  }
  const frames = 10 + next() % 40;
  for (let frame = 0; frame < frames; ++frame) {
    const roll = next() % 10;
    const burst = roll < 4 ? 0 : roll < 7 ? 1 : 2 + next() % 5;
    for (let event = 0; event < burst; ++event) {
      const choice = next() % 20;
      if (choice === 0) {
        Post({ type: 'key', code: 0x70 }, 'key 112');
      } else if (!down && choice < 12) {
        const [x, y] = PressTarget(loaded, next);
        Post({ type: 'down', buttons: 1, x, y }, `down ${x} ${y}`);
        down = true;
      } else if (down && choice < 6) {
        Post({ type: 'up', buttons: 0 }, 'up 0 0');
        down = false;
      } else {
        const [x, y] = MoveTarget(next);
        Post({ type: 'move', buttons: down ? 1 : 0, x, y }, `move ${x} ${y}`);
      }
    }
    const passes = queue.RunDisplayFrame();
    commands.push(`passes ${passes}`);
    ++counts.frames;
  }
  // The last message's effect shows in one pass more.
  queue.RunPass();
  commands.push('passes 1');
  return commands;
}

const seed = ChooseSeed();
const next = Random(seed);
const bytes = readFileSync(modulePath);
const counts = { sequences: 0, events: 0, frames: 0, copies: 0 };
const started = Date.now();
let failure = null;
while (failure === null && Date.now() - started < kSeconds * 1000) {
  const loaded = await LoadEditor(bytes);
  const commands = RunSequence(loaded, next, counts);
  let native;
  try {
    native = execFileSync(tool, [], { input: commands.join('\n') + '\n', maxBuffer: 64 << 20 })
      .toString().trim().split('\n');
  } catch (error) {
    if (error.status === kSkipExitCode) {
      console.log(`SKIPPED: ${tool} cannot run here: ${error.stderr}`);
      process.exit(kSkipExitCode);
    }
    throw error;
  }
  ++counts.sequences;
  counts.copies += loaded.copies.length;
  if (native.length !== loaded.copies.length) {
    failure = `sequence ${counts.sequences}: ${loaded.copies.length} copies in the module, ` +
      `${native.length} in the native loop`;
    break;
  }
  const first = native.findIndex((line, copy) => line !== loaded.copies[copy]);
  if (first >= 0) {
    failure = `sequence ${counts.sequences}, copy ${first + 1}: the module has ` +
      `"${loaded.copies[first]}", the native loop "${native[first]}"; the sequence:\n` +
      commands.join('\n');
  }
}
const figures = `${counts.sequences} sequences, ${counts.events} events, ${counts.frames} ` +
  `display frames, ${counts.copies} copies compared in ` +
  `${((Date.now() - started) / 1000).toFixed(1)} s`;
if (failure !== null) {
  console.log(`FAIL ${failure}\n${figures} (seed ${seed}; repeat with EDITOR_WEB_SEED=${seed})`);
  process.exit(1);
}
console.log(`ok  ${figures}, no difference (seed ${seed})`);
