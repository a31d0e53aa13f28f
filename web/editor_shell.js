// The running editor: the widest module of kModules (variants.js, which CMake writes from
// cmake/variants.cmake), or the one whose lane width the address names (?lanes=4), run
// once per display frame, with pointer and key events queued for its passes
// (event_queue.js). The module draws and runs the pass (editor_module.js); this file only
// moves pixels and events, and switches modules.
import { CopyEngine, CreateCanvasCopy, kCallCostInPixels } from './canvas_copy.js';
import { LoadEditorModule } from './editor_module.js';
import { CreateEventQueue } from './event_queue.js';
import { CreatePassLoop } from './pass_loop.js';
import { CreatePointerCapture } from './pointer_capture.js';
import { CreateUndoRedo } from './undo_redo.js';
import { kModules } from './variants.js';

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

// A module of the lane width whose passes copy what changed to the canvas, the whole frame
// at its first pass; changed() follows every placing of points.
async function LoadForCanvas(lanes, context, changed) {
  let copy = null;
  const module = await LoadEditorModule(ModuleOf(lanes).module,
    { copyCanvas: (rects) => copy.Copy(rects), changed });
  const pixels = new ImageData(module.CanvasPixels(), module.width, module.height);
  copy = CreateCanvasCopy(context, pixels, kCallCostInPixels[CopyEngine(navigator.userAgent)]);
  return { module, copy, lanes };
}

// The canvas's accessible name, as what it shows and what can be done with it change.
const kCanvasNames = {
  idle: 'The editor\'s frame: the curve in white, its control polygon in green and its ' +
    'control points as red squares. To move a point without dragging, type its x and y in ' +
    'the Points panel (the Points panel button opens it).',
  animating: 'The editor\'s frame, animating: the curve in white moves on every frame, ' +
    'without its polygon and points. F1 or the Animation button stops it.',
  ended: 'The editor\'s last frame, as it was when the editor ended; nothing can be moved ' +
    'any more. Reload the page to edit again.',
};

// The mouse's back and forward buttons would leave the page, and the edit with it.
function KeepHistoryButtons(event) {
  if (event.button === 3 || event.button === 4) event.preventDefault();
}

// canvas, view (canvas_view.js), pageState (page_state.js), buttons: { animation, end,
// lanes, undo, redo }; attach(editor) is called once the first module is loaded, before
// its first pass, with { current() } (the running module, which the lane switch changes)
// and returns { DragEnded(), AnimationSwitched(), StepTaken(outcome) }, what the page
// does after those edits.
export async function StartEditor({ canvas, view, pageState, buttons, attach }) {
  const context = canvas.getContext('2d', { alpha: false });
  // A placing of points wakes the passes where they rest, also one that comes later than
  // the event that caused it (a file read, a module loaded).
  const Changed = () => passes.Wake();
  // lanes: the width asked for, whose file module came from (the module says its own).
  let { module, copy, lanes } = await LoadForCanvas(ChosenLanes(), context, Changed);
  view.SetFrameSize(module.width, module.height);
  let switching = false;
  let page = null;
  const capture = CreatePointerCapture(canvas);
  const queue = CreateEventQueue({
    get module() { return module; },
    capture,
    keyDone: (outcome, code) => {
      if (outcome === 'quit') {
        pageState.End();
      } else if (outcome === 'undone' || outcome === 'redone') {
        page.StepTaken(outcome);
      } else if (code === module.keys.F1) {
        ShowModule();
        page.AnimationSwitched();
      }
    },
    dragEnded: () => page.DragEnded(),
  });

  function ShowModule() {
    const shown = ModuleOf(lanes);
    const other = ModuleOf(OtherLanes(lanes));
    const text = `Running ${shown.module}, ${module.lanes} lanes: the pixels of ` +
      `${shown.program}. The animation is ${module.Animating() ? 'on' : 'off'}.`;
    if (pageState.running()) pageState.Say(text);
    else pageState.Run(text);
    buttons.lanes.textContent = `Switch to ${other.lanes} lanes (${other.module}, the ` +
      `pixels of ${other.program})`;
    buttons.animation.setAttribute('aria-pressed', module.Animating() ? 'true' : 'false');
    canvas.setAttribute('aria-label', kCanvasNames[module.Animating() ? 'animating' : 'idle']);
  }

  // The frame pass of every shell (editor/frame_pass.h): the module draws, copies and
  // steps; the queue then hands it the message that waits. True where the passes may
  // rest until the next event.
  function Pass() {
    view.FitIfRatioChanged();
    queue.RunDisplayFrame();
    undoRedo.Refresh();
    return queue.waitingCount() === 0 && module.FrameSettled();
  }
  const passes = CreatePassLoop(Pass);

  // A pointer event as a message: its position in frame pixels as the canvas is shown now.
  function PointerMessage(type, event) {
    const [x, y] = view.FramePosition(event);
    return {
      type, x, y, pointerId: event.pointerId, button: event.button, buttons: event.buttons,
      onCanvas: event.target === canvas,
      reach: event.pointerType === 'touch' ? view.FingerReachInFrame() : 0,
    };
  }

  // The capture is taken while the press is being handled; the press's message gives it
  // back if it begins no drag.
  function OnPointerDown(event) {
    queue.Push(PointerMessage('down', event));
    if (event.button !== 0) return;
    event.preventDefault();
    capture.Take(event.pointerId);
  }
  function OnPointerMove(event) { queue.Push(PointerMessage('move', event)); }
  function OnPointerEnd(event) {
    if (event.type === 'lostpointercapture' && capture.LossWasOwn(event)) return;
    const type = { pointerup: 'up', pointercancel: 'cancel' }[event.type] ?? 'lost';
    // A lost capture says nothing of the buttons.
    const buttons = type === 'lost' ? undefined : event.buttons;
    queue.Push({ type, pointerId: event.pointerId, buttons });
  }
  function OnBlur() { queue.Push({ type: 'blur' }); }

  function Key(code) { queue.Push({ type: 'key', code }); }
  function OnKeyDown(event) {
    if (undoRedo.OnKeyDown(event)) return;
    const code = module.keys[event.key];
    if (code === undefined) return;
    // F1 would open the browser's help, also once the editor has ended.
    if (event.key === 'F1' || pageState.running()) event.preventDefault();
    if (pageState.running()) Key(code);
  }

  // The other module takes over the same curve: every point, the animation and the steps
  // to undo and redo as they are, drawn once, so that its first frame is its steady one.
  async function SwitchLanes() {
    if (!pageState.running() || switching) return;
    switching = true;
    try {
      const next = await LoadForCanvas(OtherLanes(lanes), context, Changed);
      if (!pageState.running()) return;
      queue.EndDrag();
      next.module.TakeOver(module);
      ({ module, copy, lanes } = next);
      const address = new URL(location.href);
      address.searchParams.set('lanes', String(lanes));
      history.replaceState(history.state, '', address);
      ShowModule();
    } finally {
      switching = false;
    }
  }

  // The running module goes on; only the other one did not load.
  function SwitchFailed(error) {
    pageState.Say(`The other module could not be loaded: ${error.message}.`);
    console.error(error);
  }

  const canvasListeners = { pointerdown: OnPointerDown, lostpointercapture: OnPointerEnd };
  // Moves and releases wherever the pointer is: the capture keeps them on the canvas, and
  // these reach the drag's pointer also where a browser has not taken the capture yet.
  const windowListeners = {
    pointermove: OnPointerMove, pointerup: OnPointerEnd, pointercancel: OnPointerEnd,
    blur: OnBlur, mousedown: KeepHistoryButtons, mouseup: KeepHistoryButtons,
    auxclick: KeepHistoryButtons,
  };
  const buttonListeners = [
    [buttons.animation, () => Key(module.keys.F1)],
    [buttons.end, () => Key(module.keys.Escape)],
    [buttons.lanes, () => SwitchLanes().catch(SwitchFailed)],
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

  const undoRedo = CreateUndoRedo({
    buttons, module: () => module, push: (message) => queue.Push(message),
    running: () => pageState.running(),
  });

  pageState.OnEnd(() => {
    canvas.setAttribute('aria-label', kCanvasNames.ended);
    passes.Stop();
    queue.Stop();
    Listen(false);
    undoRedo.Refresh();
  });

  // Events that come before the first pass wait in the queue for it.
  Listen(true);
  window.addEventListener('keydown', OnKeyDown);
  ShowModule();
  page = attach({ current: () => module });
  // A canvas that lost its pixels gets them back whole at the next pass.
  canvas.addEventListener('contextrestored', () => {
    copy.CopyWholeNext();
    passes.Wake();
  });
  view.OnRatioChange(passes.Wake);
  passes.Start(window);
}
