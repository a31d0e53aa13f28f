// The one owner of a loaded editor module: the only code that calls its exports. It loads a
// module from an address or from its bytes (the page, the tests in Node and the benchmark
// all load through LoadEditorModule) and gives the rest of the page what it needs of the
// running editor: the frame's size and the key codes, the points, placing them (as a step
// that undo takes back, or without one), the animation flag, undo and redo, the curve's
// text read and written, and the pass and message calls that the event queue makes. Nothing here
// touches the document: the page hands in its canvas copy.

// The smallest module with a 128-bit SIMD instruction (v128.const): where it does not
// validate, the browser lacks SIMD; where it does, a module that does not is broken.
const kSimdProbe = new Uint8Array([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, 0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b,
  0x03, 0x02, 0x01, 0x00, 0x0a, 0x16, 0x01, 0x14, 0x00, 0xfd, 0x0c, ...new Array(16).fill(0),
  0x0b,
]);

// The module's bytes from its address, or an error that says which step failed.
async function FetchBytes(address) {
  let response;
  try {
    response = await fetch(address);
  } catch (error) {
    throw new Error(`${address} could not be fetched (${error.message})`);
  }
  if (!response.ok) {
    throw new Error(`${address} could not be fetched: the server answered ${response.status}` +
      (response.statusText ? ` ${response.statusText}` : ''));
  }
  // From the bytes, not the stream: a static server may not know the WebAssembly type.
  return response.arrayBuffer();
}

// Validated bytes, or an error that names the file and tells a browser without SIMD from a
// broken module.
function CheckedBytes(bytes, name) {
  if (WebAssembly.validate(bytes)) return bytes;
  if (!WebAssembly.validate(kSimdProbe)) {
    throw new Error(`this browser has no WebAssembly SIMD, which ${name} needs`);
  }
  throw new Error(`${name} is no valid WebAssembly module (${bytes.byteLength} bytes)`);
}

// EditorControlPoint packs x in the low and y in the high signed 16 bits.
function Unpack(packed) {
  return [(packed << 16) >> 16, packed >> 16];
}

// The step kinds, by the numbers the module gives them (wasm/module.cpp).
const kStepKinds = ['none', 'drag', 'animation', 'paste', 'panel', 'reset', 'address', 'file'];
// What a key did (EditorKeyDownWithModifiers).
const kKeyOutcomes = ['nothing', 'quit', 'copy', 'paste', 'undone', 'redone'];
// How the reader names what it refused (EditorReadCurveText).
const kReadCodes = ['read', 'too-long', 'broken-percent', 'link-without-curve', 'other-part',
  'points-twice', 'no-points', 'not-two-numbers', 'wrong-count'];
const kModifierCtrl = 1;
const kModifierShift = 2;

// source: the module's address (fetched) or its bytes. name: how errors call it (the
// address by default). copyCanvas(rects): the page's copy of CanvasPixels() to the screen,
// which every pass calls once with the rectangles that changed since the last call, four
// fields each (x, y, width and height; none where nothing changed). changed(): called
// whenever the page places points, which a pass then draws.
export async function LoadEditorModule(source,
  { name, copyCanvas = () => {}, changed = () => {} } = {}) {
  const shownName = name ?? (typeof source === 'string' ? source : 'the module');
  const bytes = CheckedBytes(typeof source === 'string' ? await FetchBytes(source) : source,
    shownName);
  let memory = null;
  // The module's one import: its pass copies what changed to the canvas through it.
  const copies = { Noted: () => {} };
  const page = {
    CopyCanvas: (rects, count) => {
      copies.Noted();
      copyCanvas(new Int32Array(memory.buffer, rects, count * 4));
    },
  };
  const { instance } = await WebAssembly.instantiate(bytes, { page });
  memory = instance.exports.memory;
  return EditorModule(instance.exports, copies, changed);
}

// copies.Noted is set here: the import calls it at each copy.
function EditorModule(exports, copies, changed) {
  const width = exports.EditorFrameWidth();
  const height = exports.EditorFrameHeight();
  const pointCount = exports.EditorControlPointCount();
  const Points = () => Array.from({ length: pointCount },
    (_, index) => Unpack(exports.EditorControlPoint(index)));
  // The points the frame last copied was drawn from. A pass steps the animation after its
  // copy, so while it runs the module's points are a step ahead of the frame on screen.
  let shownPoints = null;
  copies.Noted = () => { shownPoints = Points(); };
  return {
    // What the module is.
    lanes: exports.EditorLanes(),
    width,
    height,
    pointCount,
    keys: { F1: exports.EditorKeyF1(), Escape: exports.EditorKeyEscape() },
    // The letters that undo and redo with Ctrl, by Windows' key codes as the editor knows
    // its keys: a letter's code is its capital.
    ctrlKeys: { Y: 0x59, Z: 0x5a },
    // The canvas's RGBA pixels, width × height, in the module's memory, which never
    // grows: the view stays valid.
    CanvasPixels: () => new Uint8ClampedArray(exports.memory.buffer,
      exports.EditorCanvasPixels(), width * height * 4),

    // The curve.
    Points,
    // The points of the frame on screen: the module's own before the first copy.
    ShownPoints: () => shownPoints ?? Points(),
    Animating: () => exports.EditorAnimating() === 1,
    SetAnimating: (on) => exports.EditorSetAnimating(on ? 1 : 0),

    ...HistoryCalls(exports, changed),
    ...CurveTextCalls(exports, pointCount),

    // The frame pass and the messages the queue hands it between passes.
    RunPass: () => exports.EditorRunPass(),
    // No pass can change the frame shown until a message comes or the page places points.
    FrameSettled: () => exports.EditorFrameSettled() === 1,
    Press: (x, y) => exports.EditorPress(x, y),
    TouchPress: (x, y, reach) => exports.EditorTouchPress(x, y, reach),
    Move: (x, y) => exports.EditorMove(x, y),
    Release: () => exports.EditorRelease(),
    Dragging: () => exports.EditorDragging() === 1,
    // What the key did: 'nothing', 'quit' (the editor ends), 'copy' or 'paste' (the
    // page's to do), 'undone' or 'redone'. modifiers: { ctrl, shift }, Cmd already
    // counted as Ctrl where it stands for it.
    KeyDown: (code, { ctrl = false, shift = false } = {}) => kKeyOutcomes[
      exports.EditorKeyDownWithModifiers(code,
        (ctrl ? kModifierCtrl : 0) | (shift ? kModifierShift : 0))] ?? 'nothing',

    // The exports themselves, for the tests and benchmarks that hold the module against
    // the native core; the page goes through the calls above.
    exports,
  };
}

// Undo and redo, and the history that the lane switch carries from one module to the
// other: both have the same core, so the record's bytes mean the same in either.
// changed() follows every placing of points.
function HistoryCalls(exports, changed) {
  const recordSize = exports.EditorHistoryRecordSize();
  const Record = () => new Uint8Array(exports.memory.buffer, exports.EditorHistoryRecord(),
    recordSize);
  // The nine points where the module takes a whole curve.
  function Stage(points) {
    const staged = new Uint32Array(exports.memory.buffer, exports.EditorPointsToPlace(),
      points.length);
    points.forEach(([x, y], index) => { staged[index] = Pack(x, y); });
  }
  const calls = {
    // Each true where it took a step; nothing during a drag, while animating, or where
    // there is no step to take.
    Undo: () => exports.EditorUndo() === 1,
    Redo: () => exports.EditorRedo() === 1,
    CanUndo: () => exports.EditorCanUndo() === 1,
    CanRedo: () => exports.EditorCanRedo() === 1,
    // The step that the last undo or redo took back or replayed: { kind, point }, kind one
    // of 'drag', 'animation', 'paste', 'panel', 'reset', 'address', 'file' (or 'none').
    AppliedStep: () => ({ kind: kStepKinds[exports.EditorAppliedStepKind()] ?? 'none',
      point: exports.EditorAppliedStepPoint() }),
    // The points placed as one step of the kind (and the point, for 'panel'), each brought
    // into the frame, and the frame drawn once; no step where nothing changes.
    PlaceAsStep(points, kind, point = 0) {
      const code = kStepKinds.indexOf(kind);
      if (code <= 0) throw new Error(`no step is called ${kind}`);
      Stage(points);
      exports.EditorPlaceCurve(code, point);
      changed();
    },
    // The same without a step: the curve at load, and the lane switch.
    PlaceWithoutStep(points) {
      Stage(points);
      exports.EditorPlaceCurveWithoutStep();
      changed();
    },
    // A copy of the history record, and the record replaced by one from the other module.
    HistoryRecord: () => Record().slice(),
    SetHistoryRecord(bytes) {
      if (bytes.length !== recordSize) {
        throw new Error(`a history record of ${bytes.length} bytes, not ${recordSize}`);
      }
      Record().set(bytes);
    },
  };
  // The other module's curve, animation and history, as they are: the frame drawn once,
  // so that the next frame shown is this module's steady one.
  calls.TakeOver = (previous) => {
    exports.EditorSetAnimating(previous.Animating() ? 1 : 0);
    calls.SetHistoryRecord(previous.HistoryRecord());
    calls.PlaceWithoutStep(previous.Points());
  };
  return calls;
}

// EditorControlPoint's packing, the other way. Each coordinate is held in 16 bits first,
// where a wrap would land a far point inside the frame; the module then brings it in.
function Pack(x, y) {
  const Held = (value) => Math.min(Math.max(Math.trunc(value), -0x8000), 0x7fff) & 0xffff;
  return ((Held(y) << 16) | Held(x)) >>> 0;
}

// The curve's one text form (editor/curve_text.h), read and written by the module.
function CurveTextCalls(exports, pointCount) {
  const capacity = exports.EditorCurveTextCapacity();
  const Buffer = () => new Uint8Array(exports.memory.buffer, exports.EditorCurveText(), capacity);
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const Range = (begin, end) => [begin, end];
  return {
    // The most characters that the curve's text after # may have.
    curveTextMaxLength: exports.EditorCurveTextMaxLength(),
    // The text read as the core reads it: { code, index, refused, fragment, Text(range) },
    // and where code is 'read', points (in the frame), written (each point's numbers as
    // the text has them, held at +-(2^31 - 1)), pairs (each pair's range) and clamped
    // (the points moved into the frame). Ranges are [begin, end) in the text's UTF-8
    // bytes; Text(range) gives the text of one, as written.
    ReadCurveText(text) {
      const bytes = encoder.encode(text);
      // A longer text is refused unread, as too long: only its length goes in.
      if (bytes.length <= capacity) Buffer().set(bytes);
      const code = kReadCodes[exports.EditorReadCurveText(bytes.length)];
      const read = {
        code, index: exports.EditorCurveTextIndex(),
        refused: Range(exports.EditorCurveTextRefusedBegin(), exports.EditorCurveTextRefusedEnd()),
        fragment: Range(exports.EditorCurveTextFragmentBegin(),
          exports.EditorCurveTextFragmentEnd()),
        Text: ([begin, end]) => decoder.decode(bytes.subarray(begin, end)),
      };
      if (code !== 'read') return read;
      const indices = Array.from({ length: pointCount }, (_, index) => index);
      const clampedBits = exports.EditorCurveTextClamped();
      return {
        ...read,
        points: indices.map((index) => Unpack(exports.EditorCurveTextPoint(index))),
        written: indices.map((index) => [exports.EditorCurveTextWrittenX(index),
          exports.EditorCurveTextWrittenY(index)]),
        pairs: indices.map((index) => Range(exports.EditorCurveTextPairBegin(index),
          exports.EditorCurveTextPairEnd(index))),
        clamped: indices.filter((index) => (clampedBits & (1 << index)) !== 0),
      };
    },
    // The curve's text as the core writes it: points=x0,y0;…;x8,y8.
    CurveText() {
      const length = exports.EditorWriteCurveText();
      return decoder.decode(Buffer().subarray(0, length));
    },
  };
}
