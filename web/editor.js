// The page's shell around the module: it loads editor-8.wasm (or editor-4.wasm when the
// address says ?lanes=4), has it run one frame pass per display frame and hands pointer
// and key events to the module between passes. The module draws and runs the pass; this
// file only moves pixels and events. The frame's size and the key codes come from the
// module.
'use strict';

const kModuleNames = { 8: 'editor-8.wasm', 4: 'editor-4.wasm' };
const kProgramNames = { 8: 'curve-editor-avx.exe', 4: 'curve-editor-sse2.exe' };
// A finger's reach around its contact point, in CSS pixels: the radius of a target of
// 44 CSS pixels, the common size for something a finger is to hit.
const kFingerReach = 22;
// A mouse at a device pixel's corner may report a CSS position that, times the ratio,
// lands a hair below that corner: far less than a pixel, far more than rounding errors.
const kDeviceSlack = 1 / 1024;
// A mouse message's positions are signed 16-bit values.
const kPositionMin = -32768;
const kPositionMax = 32767;

const canvas = document.getElementById('frame');
const status = document.getElementById('status');
const animationButton = document.getElementById('animation');
const endButton = document.getElementById('end');
const lanesButton = document.getElementById('lanes');
const header = document.querySelector('header');
const context = canvas.getContext('2d', { alpha: false });

function ChosenLanes() {
  return new URLSearchParams(location.search).get('lanes') === '4' ? 4 : 8;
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

// The first whole CSS pixel at or below top that is also a whole device pixel. Browsers
// snap a box that starts at a fraction of a pixel each in their own way (to the nearest
// device pixel, or to a CSS pixel first when a device is emulated); a canvas placed on
// such a pixel is painted where its box says, in every one of them.
function AlignedTop(top, ratio) {
  const first = Math.ceil(top - 1e-6);
  for (let candidate = first; candidate < first + 32; ++candidate) {
    if (Math.abs(candidate * ratio - Math.round(candidate * ratio)) < 1e-6) return candidate;
  }
  return first;
}

// One canvas pixel to one device pixel where it fits, scaled down to fit otherwise; the
// canvas's top edge on a whole device pixel. The canvas has the frame's size once the
// module is loaded.
function FitCanvas() {
  const [kFrameWidth, kFrameHeight] = [canvas.width, canvas.height];
  const ratio = window.devicePixelRatio || 1;
  const natural = header.getBoundingClientRect().bottom + window.scrollY;
  const top = AlignedTop(natural, ratio);
  canvas.style.marginTop = `${top - natural}px`;
  const room = ViewportRoom();
  const fit = Math.min(room.width / kFrameWidth, (room.height - top) / kFrameHeight);
  const scale = Math.min(1 / ratio, Math.max(fit, 0.1));
  canvas.style.width = `${kFrameWidth * scale}px`;
  canvas.style.height = `${kFrameHeight * scale}px`;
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

// A frame coordinate as a mouse message carries it: brought into the signed 16-bit range
// while still a number, so that a far position stays on its own side of the frame.
function PositionValue(value) {
  if (!(value >= kPositionMin)) return kPositionMin;  // NaN too
  return Math.min(Math.floor(value), kPositionMax);
}

// The frame pixel shown in the device pixel under the pointer: exactly that pixel where
// the canvas is shown one to one, the one at the device pixel's middle where it is
// scaled. Outside the canvas the position lies outside the frame, which a captured drag
// needs.
function FramePosition(event) {
  const [kFrameWidth, kFrameHeight] = [canvas.width, canvas.height];
  const device = CanvasDeviceBox();
  const column = Math.floor(event.clientX * device.ratio + kDeviceSlack) - device.left;
  const row = Math.floor(event.clientY * device.ratio + kDeviceSlack) - device.top;
  return [
    PositionValue((column + 0.5) * kFrameWidth / device.width),
    PositionValue((row + 0.5) * kFrameHeight / device.height),
  ];
}

// kFingerReach in frame pixels, as the canvas is shown now.
function FingerReachInFrame() {
  const device = CanvasDeviceBox();
  return Math.round(kFingerReach * device.ratio * canvas.width / device.width);
}

async function LoadModule(lanes) {
  const name = kModuleNames[lanes];
  const response = await fetch(name);
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  // The module's one import: its pass copies the frame to the canvas through it.
  let pixels = null;
  const page = { CopyCanvas: () => context.putImageData(pixels, 0, 0) };
  // From the bytes, not the stream: a static server may not know the WebAssembly type.
  const { instance } = await WebAssembly.instantiate(await response.arrayBuffer(), { page });
  const editor = instance.exports;
  const [width, height] = [editor.EditorFrameWidth(), editor.EditorFrameHeight()];
  // The module's memory never grows, so this view of its canvas pixels stays valid.
  pixels = new ImageData(
    new Uint8ClampedArray(editor.memory.buffer, editor.EditorCanvasPixels(), width * height * 4),
    width, height);
  const keys = { F1: editor.EditorKeyF1(), Escape: editor.EditorKeyEscape() };
  return { lanes, editor, keys, width, height };
}

// The other module takes over the same curve: every point and the animation as they are.
function CarryOver(from, to) {
  for (let index = 0; index < from.EditorControlPointCount(); ++index) {
    const point = from.EditorControlPoint(index);
    to.EditorPlacePoint(index, (point << 16) >> 16, point >> 16);
  }
  to.EditorSetAnimating(from.EditorAnimating());
}

function ShowModule(module) {
  const other = module.lanes === 8 ? 4 : 8;
  status.textContent = `Running ${kModuleNames[module.lanes]}, ${module.editor.EditorLanes()} ` +
    `lanes: the pixels of ${kProgramNames[module.lanes]}. The animation is ` +
    `${module.editor.EditorAnimating() ? 'on' : 'off'}.`;
  lanesButton.textContent = `Switch to ${other} lanes (${kModuleNames[other]}, the pixels ` +
    `of ${kProgramNames[other]})`;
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
  let frameRequest = 0;
  let switching = false;
  // The pointer whose press began the drag: only it moves the point and ends the drag.
  let dragPointer = null;
  // Each pointer's buttons as its last event had them, to tell a button newly pressed.
  const pointerButtons = new Map();

  // The frame pass of every shell (editor/frame_pass.h), in the module: draw, copy, then
  // the animation step. Events come between passes.
  function Pass() {
    module.editor.EditorRunPass();
    frameRequest = requestAnimationFrame(Pass);
  }

  function Press(event) {
    const [x, y] = FramePosition(event);
    // A finger is large and lands off what it aims at; a mouse or a pen is exact.
    if (event.pointerType === 'touch') {
      module.editor.EditorTouchPress(x, y, FingerReachInFrame());
    } else {
      module.editor.EditorPress(x, y);
    }
    if (module.editor.EditorDragging() === 1) {
      dragPointer = event.pointerId;
      canvas.setPointerCapture(event.pointerId);
    }
  }

  function EndDrag() {
    if (dragPointer === null) return;
    const pointer = dragPointer;
    dragPointer = null;
    module.editor.EditorRelease();
    if (canvas.hasPointerCapture(pointer)) canvas.releasePointerCapture(pointer);
    CurvePage.DragEnded();
  }

  function OwnsDrag(event) { return dragPointer !== null && event.pointerId === dragPointer; }

  function OnPointerDown(event) {
    pointerButtons.set(event.pointerId, event.buttons);
    if (dragPointer !== null || event.button !== 0) return;
    Press(event);
    event.preventDefault();
  }
  function OnPointerMove(event) {
    const before = pointerButtons.get(event.pointerId);
    pointerButtons.set(event.pointerId, event.buttons);
    const primaryDown = (event.buttons & 1) !== 0;
    // The left button pressed while another was down comes as a move, not a press.
    if (dragPointer === null) {
      const pressed = before !== undefined && (before & 1) === 0 && primaryDown;
      if (pressed && event.target === canvas) Press(event);
      return;
    }
    if (!OwnsDrag(event)) return;
    // A release the page never saw (outside the window, or one button of a chord).
    if (!primaryDown) { EndDrag(); return; }
    module.editor.EditorMove(...FramePosition(event));
  }
  function OnPointerEnd(event) {
    if (event.type !== 'lostpointercapture') pointerButtons.set(event.pointerId, event.buttons);
    if (OwnsDrag(event)) EndDrag();
  }

  function Key(code) {
    if (module.editor.EditorKeyDown(code) === 1) {
      End();
    } else {
      ShowModule(module);
      CurvePage.AnimationSwitched();
    }
  }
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
      const next = await LoadModule(module.lanes === 8 ? 4 : 8);
      if (!running) return;
      EndDrag();
      CarryOver(module.editor, next.editor);
      module = next;
      const address = new URL(location.href);
      address.searchParams.set('lanes', String(module.lanes));
      history.replaceState(null, '', address);
      ShowModule(module);
    } finally {
      switching = false;
    }
  }

  const canvasListeners = { pointerdown: OnPointerDown, lostpointercapture: OnPointerEnd };
  // Moves and releases wherever the pointer is: the capture keeps them on the canvas, and
  // these reach the drag's pointer also where a browser has not taken the capture yet.
  const windowListeners = {
    pointermove: OnPointerMove, pointerup: OnPointerEnd, pointercancel: OnPointerEnd,
    blur: EndDrag, mousedown: KeepHistoryButtons, mouseup: KeepHistoryButtons,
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
    cancelAnimationFrame(frameRequest);
    EndDrag();
    Listen(false);
    CurvePage.Ended();
    status.textContent = 'The editor has ended. Reload the page to start it again.';
    status.className = 'ended';
    document.body.dataset.state = 'ended';
  }

  Listen(true);
  window.addEventListener('keydown', OnKeyDown);
  ShowModule(module);
  CurvePage.Attach(() => module.editor, status);
  document.body.dataset.state = 'running';
  frameRequest = requestAnimationFrame(Pass);
}

// The running module goes on; only the other one did not load.
function SwitchFailed(error) {
  status.textContent = `The other module could not be loaded: ${error.message}.`;
  console.error(error);
}

function Fail(error) {
  status.textContent = `The editor could not start: ${error.message}. This page needs a ` +
    'browser with WebAssembly SIMD.';
  status.className = 'ended';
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
FitCanvas();
Start().catch(Fail);
