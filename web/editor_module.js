// The one owner of a loaded editor module: the only code that calls its exports. It loads a
// module from an address or from its bytes (the page, the tests in Node and the benchmark
// all load through LoadEditorModule) and gives the rest of the page what it needs of the
// running editor: the frame's size and the key codes, the points, placing them, the
// animation flag, and the pass and message calls that the event queue makes. Nothing here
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

// source: the module's address (fetched) or its bytes. name: how errors call it (the
// address by default). copyCanvas(): the page's copy of CanvasPixels() to the screen, which
// every pass calls once.
export async function LoadEditorModule(source, { name, copyCanvas = () => {} } = {}) {
  const shownName = name ?? (typeof source === 'string' ? source : 'the module');
  const bytes = CheckedBytes(typeof source === 'string' ? await FetchBytes(source) : source,
    shownName);
  // The module's one import: its pass copies the frame to the canvas through it.
  const page = { CopyCanvas: () => copyCanvas() };
  const { instance } = await WebAssembly.instantiate(bytes, { page });
  return EditorModule(instance.exports);
}

function EditorModule(exports) {
  const width = exports.EditorFrameWidth();
  const height = exports.EditorFrameHeight();
  const pointCount = exports.EditorControlPointCount();
  const Points = () => Array.from({ length: pointCount },
    (_, index) => Unpack(exports.EditorControlPoint(index)));
  return {
    // What the module is.
    lanes: exports.EditorLanes(),
    width,
    height,
    pointCount,
    keys: { F1: exports.EditorKeyF1(), Escape: exports.EditorKeyEscape() },
    // The canvas's RGBA pixels, width × height, in the module's memory, which never
    // grows: the view stays valid.
    CanvasPixels: () => new Uint8ClampedArray(exports.memory.buffer,
      exports.EditorCanvasPixels(), width * height * 4),

    // The curve.
    Points,
    // The points moved, each into the frame, then the scene drawn once, as a drag's move
    // draws it, so that the next frame shown has its seam closed.
    Place(points) {
      points.forEach(([x, y], index) => exports.EditorPlacePoint(index, x, y));
      exports.EditorRenderScene();
    },
    Animating: () => exports.EditorAnimating() === 1,
    SetAnimating: (on) => exports.EditorSetAnimating(on ? 1 : 0),

    // The frame pass and the messages the queue hands it between passes.
    RunPass: () => exports.EditorRunPass(),
    Press: (x, y) => exports.EditorPress(x, y),
    TouchPress: (x, y, reach) => exports.EditorTouchPress(x, y, reach),
    Move: (x, y) => exports.EditorMove(x, y),
    Release: () => exports.EditorRelease(),
    Dragging: () => exports.EditorDragging() === 1,
    // true when the key ended the editor.
    KeyDown: (code) => exports.EditorKeyDown(code) === 1,

    // The exports themselves, for the tests and benchmarks that hold the module against
    // the native core; the page goes through the calls above.
    exports,
  };
}
