// The page's shell around the module: it loads editor-8.wasm (or editor-4.wasm when the
// address says ?lanes=4), has it run one frame pass per display frame and hands pointer
// and key events to the module between passes. The module draws and runs the pass; this
// file only moves pixels and events. The frame's size and the key codes come from the
// module.
'use strict';

const canvas = document.getElementById('frame');
const status = document.getElementById('status');
const lanesSwitch = document.getElementById('lanes');
const context = canvas.getContext('2d', { alpha: false });

function ChosenLanes() {
  return new URLSearchParams(location.search).get('lanes') === '4' ? 4 : 8;
}

// One canvas pixel to one device pixel where it fits, scaled down to fit otherwise. The
// canvas has the frame's size once the module is loaded.
function FitCanvas() {
  const [kFrameWidth, kFrameHeight] = [canvas.width, canvas.height];
  const ratio = window.devicePixelRatio || 1;
  const top = canvas.getBoundingClientRect().top + window.scrollY;
  const room = Math.min(
    document.documentElement.clientWidth / kFrameWidth,
    (window.innerHeight - top) / kFrameHeight);
  const scale = Math.min(1 / ratio, Math.max(room, 0.1));
  canvas.style.width = `${kFrameWidth * scale}px`;
  canvas.style.height = `${kFrameHeight * scale}px`;
}

// The frame pixel under the pointer, whatever the canvas's size on screen. Outside the
// canvas the position lies outside the frame, which a captured drag needs.
function FramePosition(event) {
  const [kFrameWidth, kFrameHeight] = [canvas.width, canvas.height];
  const box = canvas.getBoundingClientRect();
  return [
    Math.floor((event.clientX - box.left) * kFrameWidth / box.width),
    Math.floor((event.clientY - box.top) * kFrameHeight / box.height),
  ];
}

async function Start() {
  const lanes = ChosenLanes();
  lanesSwitch.value = String(lanes);
  const response = await fetch(`editor-${lanes}.wasm`);
  if (!response.ok) throw new Error(`editor-${lanes}.wasm: ${response.status}`);
  // The module's one import: its pass copies the frame to the canvas through it.
  let pixels = null;
  const page = { CopyCanvas: () => context.putImageData(pixels, 0, 0) };
  // From the bytes, not the stream: a static server may not know the WebAssembly type.
  const { instance } = await WebAssembly.instantiate(await response.arrayBuffer(), { page });
  const editor = instance.exports;
  canvas.width = editor.EditorFrameWidth();
  canvas.height = editor.EditorFrameHeight();
  FitCanvas();
  // The module's memory never grows, so this view of its canvas pixels stays valid.
  pixels = new ImageData(
    new Uint8ClampedArray(editor.memory.buffer, editor.EditorCanvasPixels(),
      canvas.width * canvas.height * 4),
    canvas.width, canvas.height);
  const kKeyCodes = { F1: editor.EditorKeyF1(), Escape: editor.EditorKeyEscape() };

  let running = true;
  let frameRequest = 0;

  // The frame pass of every shell (editor/frame_pass.h), in the module: draw, copy, then
  // the animation step. Events come between passes.
  function Pass() {
    editor.EditorRunPass();
    frameRequest = requestAnimationFrame(Pass);
  }

  function OnPointerDown(event) {
    if (event.button !== 0) return;
    canvas.setPointerCapture(event.pointerId);
    editor.EditorPress(...FramePosition(event));
    event.preventDefault();
  }
  function OnPointerMove(event) { editor.EditorMove(...FramePosition(event)); }
  function OnPointerUp(event) { if (event.button === 0) editor.EditorRelease(); }
  function OnPointerCancel() { editor.EditorRelease(); }

  function OnKeyDown(event) {
    const code = kKeyCodes[event.key];
    if (code === undefined) return;
    event.preventDefault();  // F1 would open the browser's help
    if (editor.EditorKeyDown(code) === 1) End();
  }

  function End() {
    running = false;
    cancelAnimationFrame(frameRequest);
    canvas.removeEventListener('pointerdown', OnPointerDown);
    canvas.removeEventListener('pointermove', OnPointerMove);
    canvas.removeEventListener('pointerup', OnPointerUp);
    canvas.removeEventListener('pointercancel', OnPointerCancel);
    window.removeEventListener('keydown', OnKeyDown);
    status.textContent = 'The editor has ended. Reload the page to start it again.';
    status.className = 'ended';
    document.body.dataset.state = 'ended';
  }

  canvas.addEventListener('pointerdown', OnPointerDown);
  canvas.addEventListener('pointermove', OnPointerMove);
  canvas.addEventListener('pointerup', OnPointerUp);
  canvas.addEventListener('pointercancel', OnPointerCancel);
  window.addEventListener('keydown', OnKeyDown);
  status.textContent = `Running editor-${lanes}.wasm, ${editor.EditorLanes()} lanes.`;
  document.body.dataset.state = running ? 'running' : 'ended';
  frameRequest = requestAnimationFrame(Pass);
}

lanesSwitch.addEventListener('change', () => {
  const address = new URL(location.href);
  address.searchParams.set('lanes', lanesSwitch.value);
  location.assign(address);
});
window.addEventListener('resize', FitCanvas);
FitCanvas();
Start().catch((error) => {
  status.textContent = `The editor could not start: ${error.message}. This page needs a ` +
    'browser with WebAssembly SIMD.';
  status.className = 'ended';
  document.body.dataset.state = 'failed';
  console.error(error);
});
