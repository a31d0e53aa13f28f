// The page's shell around the module: it loads the widest module of kModules (variants.js,
// which CMake writes from cmake/variants.cmake), or the one whose lane width the address
// names (?lanes=4), runs its frame passes once per display frame and queues pointer and
// key events for them (web/event_queue.js). The module draws and runs the pass; this file
// only moves pixels and events. The frame's size and the key codes come from the module.
'use strict';

/* global kModules, ModulePoints, CreateCanvasCopy, CopyEngine, kCallCostInPixels,
   CreatePassLoop */
// A finger's reach around its contact point, in CSS pixels: the radius of a target of
// 44 CSS pixels, the common size for something a finger is to hit.
const kFingerReach = 22;
// A mouse at a device pixel's corner may report a CSS position that, times the ratio,
// lands a hair below that corner: far less than a pixel, far more than rounding errors.
const kDeviceSlack = 1 / 1024;
// The range of the module's 32-bit coordinates.
const kPositionMin = -(2 ** 31);
const kPositionMax = 2 ** 31 - 1;

const canvas = document.getElementById('frame');
const status = document.getElementById('status');
const animationButton = document.getElementById('animation');
const endButton = document.getElementById('end');
const lanesButton = document.getElementById('lanes');
const header = document.querySelector('header');
const context = canvas.getContext('2d', { alpha: false });

// The entry of kModules of a lane width, and the width that the switch goes to from it.
function ModuleOf(lanes) {
  return kModules.find((entry) => entry.lanes === lanes);
}
function OtherLanes(lanes) {
  return kModules[(kModules.indexOf(ModuleOf(lanes)) + 1) % kModules.length].lanes;
}

function ChosenLanes() {
  const asked = new URLSearchParams(location.search).get('lanes');
  const chosen = kModules.find((entry) => String(entry.lanes) === asked);
  return (chosen || kModules[0]).lanes;
}

// The room the page has on screen in CSS pixels: the visual viewport where the browser
// has one (a phone's on-screen keyboard or toolbar takes part of the window), unzoomed.
function ViewportRoom() {
  const viewport = window.visualViewport;
  let width = document.documentElement.clientWidth;
  let height = window.innerHeight;
  if (viewport) {
    width = Math.min(width, viewport.width * viewport.scale);
    height = Math.min(height, viewport.height * viewport.scale);
  }
  return { width, height };
}

// A device position this close to a whole device pixel is painted on that pixel by every
// engine: far from the half pixel where engines break ties each in their own way, and far
// beyond the errors of an inexact ratio (1.100000023841858 at 110 %) and of layout units
// (a 60th or 64th of a pixel).
const kNearWhole = 0.05;

function NearWhole(value) { return Math.abs(value - Math.round(value)) < kNearWhole; }

// The first whole CSS pixel at or below top that is also, nearly, a whole device pixel.
function AlignedTop(top, ratio) {
  const first = Math.ceil(top - 1e-6);
  for (let candidate = first; candidate < first + 64; ++candidate) {
    if (NearWhole(candidate * ratio)) return candidate;
  }
  return first;
}

// The ratio the canvas was last fitted for.
let fittedRatio = 0;
// Wakes the frame passes where they rest (web/pass_loop.js), once the editor runs.
let wakePasses = () => {};

// One canvas pixel to one device pixel where it fits, scaled down to fit otherwise; its
// top edge and its size whole device pixels, so that the browser paints it where its box
// says and FramePosition maps the pointer through the pixels painted.
function FitCanvas() {
  const [kFrameWidth, kFrameHeight] = [canvas.width, canvas.height];
  const ratio = window.devicePixelRatio || 1;
  fittedRatio = ratio;
  const natural = header.getBoundingClientRect().bottom + window.scrollY;
  const top = AlignedTop(natural, ratio);
  canvas.style.marginTop = `${top - natural}px`;
  const room = ViewportRoom();
  const fit = Math.min(room.width / kFrameWidth, (room.height - top) / kFrameHeight);
  const scale = Math.min(1 / ratio, Math.max(fit, 0.1));
  canvas.style.width = `${Math.floor(kFrameWidth * scale * ratio + 1e-6) / ratio}px`;
  canvas.style.height = `${Math.floor(kFrameHeight * scale * ratio + 1e-6) / ratio}px`;
}

// The ratio changes without a resize when the window moves to a screen of another
// density or the browser's zoom changes: fit again, and watch for the next change.
function WatchRatio() {
  const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
  query.addEventListener('change', () => {
    FitCanvas();
    wakePasses();
    WatchRatio();
  }, { once: true });
}

// The canvas as the browser paints it, in device pixels: its box's edges each rounded
// to the nearest device pixel. The box itself may start at a fraction of a pixel.
function CanvasDeviceBox() {
  const ratio = window.devicePixelRatio || 1;
  const box = canvas.getBoundingClientRect();
  const left = Math.round(box.left * ratio);
  const top = Math.round(box.top * ratio);
  return {
    ratio, left, top,
    width: Math.round(box.right * ratio) - left,
    height: Math.round(box.bottom * ratio) - top,
  };
}

// A frame coordinate for the module: brought into the signed 32-bit range while still a
// number, since the call would wrap one outside it (ToInt32) and could bring a far
// position into the frame from the other side.
function PositionValue(value) {
  if (!(value >= kPositionMin)) return kPositionMin;  // NaN too
  return Math.min(Math.floor(value), kPositionMax);
}

// The middle of the screen pixel under a pointer coordinate, in unzoomed device pixels.
// Under a pinch zoom (the visual viewport's scale above 1) the screen's pixels are finer
// than the device pixels of the layout, counted from the visual viewport's corner.
function ScreenPixelMiddle(client, offset, ratio, zoom) {
  const pixel = Math.floor((client - offset) * ratio * zoom + kDeviceSlack);
  return offset * ratio + (pixel + 0.5) / zoom;
}

// The frame pixel shown in the screen pixel under the pointer: exactly that pixel where
// the canvas is shown one to one, the one at the screen pixel's middle where it is
// scaled or zoomed. Outside the canvas the position lies outside the frame, which a
// captured drag needs.
function FramePosition(event) {
  const [kFrameWidth, kFrameHeight] = [canvas.width, canvas.height];
  const device = CanvasDeviceBox();
  const viewport = window.visualViewport;
  const zoom = viewport ? viewport.scale : 1;
  const [offsetLeft, offsetTop] = viewport ? [viewport.offsetLeft, viewport.offsetTop] : [0, 0];
  const x = ScreenPixelMiddle(event.clientX, offsetLeft, device.ratio, zoom) - device.left;
  const y = ScreenPixelMiddle(event.clientY, offsetTop, device.ratio, zoom) - device.top;
  return [
    PositionValue(x * kFrameWidth / device.width),
    PositionValue(y * kFrameHeight / device.height),
  ];
}

// kFingerReach in frame pixels, as the canvas is shown now.
function FingerReachInFrame() {
  const device = CanvasDeviceBox();
  return Math.round(kFingerReach * device.ratio * canvas.width / device.width);
}

// The smallest module with a 128-bit SIMD instruction (v128.const): where it does not
// validate, the browser lacks SIMD; where it does, a module that does not is broken.
const kSimdProbe = new Uint8Array([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, 0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b,
  0x03, 0x02, 0x01, 0x00, 0x0a, 0x16, 0x01, 0x14, 0x00, 0xfd, 0x0c, ...new Array(16).fill(0),
  0x0b,
]);

// The module's bytes, or an error that says which step failed for which file.
async function FetchModule(name) {
  let response;
  try {
    response = await fetch(name);
  } catch (error) {
    throw new Error(`${name} could not be fetched (${error.message})`);
  }
  if (!response.ok) {
    throw new Error(`${name} could not be fetched: the server answered ${response.status}` +
      (response.statusText ? ` ${response.statusText}` : ''));
  }
  // From the bytes, not the stream: a static server may not know the WebAssembly type.
  const bytes = await response.arrayBuffer();
  if (WebAssembly.validate(bytes)) return bytes;
  if (!WebAssembly.validate(kSimdProbe)) {
    throw new Error(`this browser has no WebAssembly SIMD, which ${name} needs`);
  }
  throw new Error(`${name} is no valid WebAssembly module (${bytes.byteLength} bytes)`);
}

async function LoadModule(lanes) {
  const name = ModuleOf(lanes).module;
  const bytes = await FetchModule(name);
  // The module's one import: its pass copies what changed to the canvas through it.
  let copy = null;
  const page = { CopyCanvas: (rects, count) => copy.Copy(rects, count) };
  const { instance } = await WebAssembly.instantiate(bytes, { page });
  const editor = instance.exports;
  const [width, height] = [editor.EditorFrameWidth(), editor.EditorFrameHeight()];
  // The module's memory never grows, so this view of its canvas pixels stays valid.
  const pixels = new ImageData(
    new Uint8ClampedArray(editor.memory.buffer, editor.EditorCanvasPixels(), width * height * 4),
    width, height);
  copy = CreateCanvasCopy(context, pixels, editor.memory,
    kCallCostInPixels[CopyEngine(navigator.userAgent)]);
  const keys = { F1: editor.EditorKeyF1(), Escape: editor.EditorKeyEscape() };
  return { lanes, editor, keys, width, height, copy };
}

// The other module takes over the same curve: every point and the animation as they are.
function CarryOver(from, to) {
  ModulePoints(from).forEach(([x, y], index) => to.EditorPlacePoint(index, x, y));
  to.EditorSetAnimating(from.EditorAnimating());
}

function ShowModule(module) {
  const shown = ModuleOf(module.lanes);
  const other = ModuleOf(OtherLanes(module.lanes));
  status.textContent = `Running ${shown.module}, ${module.editor.EditorLanes()} ` +
    `lanes: the pixels of ${shown.program}. The animation is ` +
    `${module.editor.EditorAnimating() ? 'on' : 'off'}.`;
  lanesButton.textContent = `Switch to ${other.lanes} lanes (${other.module}, the pixels ` +
    `of ${other.program})`;
  animationButton.setAttribute('aria-pressed', module.editor.EditorAnimating() ? 'true' : 'false');
}

// The mouse's back and forward buttons would leave the page, and the edit with it.
function KeepHistoryButtons(event) {
  if (event.button === 3 || event.button === 4) event.preventDefault();
}

async function Start() {
  let module = await LoadModule(ChosenLanes());
  canvas.width = module.width;
  canvas.height = module.height;
  FitCanvas();
  let running = true;
  let switching = false;
  // The pointers the canvas holds, once the browser has said so: a capture given up before
  // that was never taken, and its loss is never reported.
  const activeCaptures = new Set();
  const queue = CreateEventQueue({
    get editor() { return module.editor; },
    capture: (pointer) => {
      // A press taken from the queue after its pointer went away has nothing to capture;
      // its release waits in the queue.
      try {
        canvas.setPointerCapture(pointer);
      } catch (error) {
        if (error.name !== 'NotFoundError') throw error;
      }
    },
    release: (pointer) => {
      const reported = activeCaptures.has(pointer);
      try {
        canvas.releasePointerCapture(pointer);
      } catch (error) {
        if (error.name !== 'NotFoundError') throw error;
      }
      return reported;
    },
    keyDone: (ended) => {
      if (ended === 1) {
        End();
      } else {
        ShowModule(module);
        CurvePage.AnimationSwitched();
      }
    },
    dragEnded: () => CurvePage.DragEnded(),
  });

  // The frame pass of every shell (editor/frame_pass.h): the module draws, copies and
  // steps; the queue then hands it the message that waits. True where the passes may
  // rest until the next event.
  function Pass() {
    // The browser's device emulation changes the ratio without telling media queries.
    if ((window.devicePixelRatio || 1) !== fittedRatio) FitCanvas();
    queue.RunDisplayFrame();
    return queue.waitingCount() === 0 && module.editor.EditorFrameSettled() === 1;
  }
  const passes = CreatePassLoop(Pass);

  // A pointer event as a message: its position in frame pixels as the canvas is shown now.
  function PointerMessage(type, event) {
    const [x, y] = FramePosition(event);
    return {
      type, x, y, pointerId: event.pointerId, button: event.button, buttons: event.buttons,
      onCanvas: event.target === canvas,
      reach: event.pointerType === 'touch' ? FingerReachInFrame() : 0,
    };
  }

  // The capture is asked for here, while the press is being handled, and only here: asked
  // for again later, Chromium drops a mouse's capture at the next press of another button.
  // The press's message gives it back if it begins no drag.
  function OnPointerDown(event) {
    queue.Push(PointerMessage('down', event));
    if (event.button !== 0) return;
    event.preventDefault();
    canvas.setPointerCapture(event.pointerId);
  }
  function OnPointerMove(event) { queue.Push(PointerMessage('move', event)); }
  function OnGotCapture(event) { activeCaptures.add(event.pointerId); }
  function OnPointerEnd(event) {
    if (event.type === 'lostpointercapture') activeCaptures.delete(event.pointerId);
    const type = { pointerup: 'up', pointercancel: 'cancel' }[event.type] ?? 'lost';
    // A lost capture says nothing of the buttons.
    const buttons = type === 'lost' ? undefined : event.buttons;
    queue.Push({ type, pointerId: event.pointerId, buttons });
  }
  function OnBlur() { queue.Push({ type: 'blur' }); }

  function Key(code) { queue.Push({ type: 'key', code }); }
  function OnKeyDown(event) {
    const code = module.keys[event.key];
    if (code === undefined) return;
    // F1 would open the browser's help, also once the editor has ended.
    if (event.key === 'F1' || running) event.preventDefault();
    if (running) Key(code);
  }

  async function SwitchLanes() {
    if (!running || switching) return;
    switching = true;
    try {
      const next = await LoadModule(OtherLanes(module.lanes));
      if (!running) return;
      queue.EndDrag();
      CarryOver(module.editor, next.editor);
      module = next;
      passes.Wake();
      const address = new URL(location.href);
      address.searchParams.set('lanes', String(module.lanes));
      history.replaceState(null, '', address);
      ShowModule(module);
    } finally {
      switching = false;
    }
  }

  const canvasListeners = {
    pointerdown: OnPointerDown, gotpointercapture: OnGotCapture, lostpointercapture: OnPointerEnd,
  };
  // Moves and releases wherever the pointer is: the capture keeps them on the canvas, and
  // these reach the drag's pointer also where a browser has not taken the capture yet.
  const windowListeners = {
    pointermove: OnPointerMove, pointerup: OnPointerEnd, pointercancel: OnPointerEnd,
    blur: OnBlur, mousedown: KeepHistoryButtons, mouseup: KeepHistoryButtons,
    auxclick: KeepHistoryButtons,
  };
  const buttonListeners = [
    [animationButton, () => Key(module.keys.F1)],
    [endButton, () => Key(module.keys.Escape)],
    [lanesButton, () => SwitchLanes().catch(SwitchFailed)],
  ];

  // Adds every listener of the running editor, or takes them all away again.
  function Listen(on) {
    const method = on ? 'addEventListener' : 'removeEventListener';
    for (const [type, listener] of Object.entries(canvasListeners)) canvas[method](type, listener);
    for (const [button, listener] of buttonListeners) {
      button[method]('click', listener);
      button.disabled = !on;
    }
    for (const [type, listener] of Object.entries(windowListeners)) window[method](type, listener);
  }

  function End() {
    running = false;
    passes.Stop();
    queue.Stop();
    Listen(false);
    CurvePage.Ended();
    status.textContent = 'The editor has ended. Reload the page to start it again.';
    status.className = 'ended';
    document.body.dataset.state = 'ended';
  }

  // Events that come before the first pass wait in the queue for it.
  Listen(true);
  window.addEventListener('keydown', OnKeyDown);
  ShowModule(module);
  CurvePage.Attach(() => module.editor, status);
  document.body.dataset.state = 'running';
  // A canvas that lost its pixels gets them back whole at the next pass.
  canvas.addEventListener('contextrestored', () => {
    module.copy.CopyWholeNext();
    passes.Wake();
  });
  wakePasses = passes.Wake;
  passes.Start(window);
}

// The running module goes on; only the other one did not load.
function SwitchFailed(error) {
  status.textContent = `The other module could not be loaded: ${error.message}.`;
  console.error(error);
}

// Nothing is left to show in the canvas, not even an empty box.
function Fail(error) {
  status.textContent = `The editor could not start: ${error.message}.`;
  status.className = 'ended';
  canvas.remove();
  document.body.dataset.state = 'failed';
  console.error(error);
}

// The layout decides the room: fit once it is known, and again whenever the window, the
// visual viewport, the orientation or the header's wrapping changes it.
window.addEventListener('resize', FitCanvas);
window.addEventListener('orientationchange', FitCanvas);
window.addEventListener('load', FitCanvas);
if (window.visualViewport) window.visualViewport.addEventListener('resize', FitCanvas);
new ResizeObserver(FitCanvas).observe(header);
WatchRatio();
FitCanvas();
Start().catch(Fail);
