// The page's message loop, as the Windows programs run theirs: pointer and key events wait
// in a queue as they arrive, and each frame pass (draw, copy, step: the module's
// EditorRunPass) is followed by at most one of them, so that a press always reads the
// frame copied just before it, and nothing reaches the module before the first pass has
// drawn and copied. The page (web/editor_shell.js) and the tests in Node both import it.
//
// A message holds what the event said when it arrived, its position already in frame
// pixels; which pointer owns the drag is decided when the message is dispatched, in
// order, as the window procedure decides it for a mouse message.
// Passes one display frame may run while messages wait: a burst of events is taken a few
// at a time, each after its own copy, and the frame still leaves the browser most of its
// time. A pass with a message costs about two scene passes and a copy.
export const kPassesPerDisplayFrame = 3;

const kNoCapture = { Take() {}, Release() {} };

// host: { module, capture, keyDone(outcome, code), dragEnded() }: the running module (the
// owner of its exports, web/editor_module.js) and what the page does around a message.
// capture (web/pointer_capture.js) takes a pointer whose press came as a move (the page
// takes the others as their press arrives) and gives up a capture, taken or asked for.
// keyDone gets what the key did (the module's KeyDown: 'quit' when it ended the editor)
// and the key's code. dragEnded follows the release of every drag. Only module is needed;
// the rest default to doing nothing.
export function CreateEventQueue(host) {
  const capture = host.capture ?? kNoCapture;
  const keyDone = host.keyDone ?? (() => {});
  const dragEnded = host.dragEnded ?? (() => {});
  const waiting = [];
  // The pointer whose press began the drag: only it moves the point and ends the drag.
  let dragPointer = null;
  // Each pointer's buttons as its last message had them, to tell a button newly pressed.
  const pointerButtons = new Map();
  // The same as events arrive, to tell which moves may be merged.
  const arrivedButtons = new Map();
  let stopped = false;

  function Push(message) {
    if (stopped) return;
    if (message.type === 'move') {
      const before = arrivedButtons.get(message.pointerId);
      // A move that changes no button can press nothing (a press by move needs the left
      // button newly down), so it may give way to the next.
      message.buttonsKept = before === undefined || before === message.buttons;
      const last = waiting[waiting.length - 1];
      // Moves that follow each other with nothing between and no button changed: only
      // the latest position matters.
      if (last && last.type === 'move' && last.pointerId === message.pointerId &&
          last.buttonsKept && message.buttonsKept) {
        waiting[waiting.length - 1] = message;
        return;
      }
    }
    if (message.buttons !== undefined) arrivedButtons.set(message.pointerId, message.buttons);
    waiting.push(message);
  }

  function Press(message) {
    const module = host.module;
    // A finger is large and lands off what it aims at; a mouse or a pen is exact.
    if (message.reach > 0) module.TouchPress(message.x, message.y, message.reach);
    else module.Press(message.x, message.y);
    if (!module.Dragging()) return;
    dragPointer = message.pointerId;
    if (message.type === 'move') capture.Take(message.pointerId);
  }

  function EndDrag() {
    if (dragPointer === null) return;
    const pointer = dragPointer;
    dragPointer = null;
    host.module.Release();
    capture.Release(pointer);
    dragEnded();
  }

  function OwnsDrag(message) { return dragPointer !== null && message.pointerId === dragPointer; }

  function Down(message) {
    pointerButtons.set(message.pointerId, message.buttons);
    if (dragPointer === null && message.button === 0) Press(message);
    // The page takes the capture as a press arrives (web/editor_shell.js); a press that
    // began no drag gives it back.
    if (dragPointer !== message.pointerId) capture.Release(message.pointerId);
  }

  function Move(message) {
    const before = pointerButtons.get(message.pointerId);
    pointerButtons.set(message.pointerId, message.buttons);
    const primaryDown = (message.buttons & 1) !== 0;
    // The left button pressed while another was down comes as a move, not a press.
    if (dragPointer === null) {
      const pressed = before !== undefined && (before & 1) === 0 && primaryDown;
      if (pressed && message.onCanvas) Press(message);
      return;
    }
    if (!OwnsDrag(message)) return;
    // A release the page never saw (outside the window, or one button of a chord).
    if (!primaryDown) { EndDrag(); return; }
    host.module.Move(message.x, message.y);
  }

  function End(message) {
    if (message.buttons !== undefined) pointerButtons.set(message.pointerId, message.buttons);
    if (OwnsDrag(message)) EndDrag();
  }

  function Dispatch(message) {
    switch (message.type) {
      case 'down': Down(message); break;
      case 'move': Move(message); break;
      case 'up': case 'cancel': case 'lost': End(message); break;
      case 'blur': EndDrag(); break;
      case 'key':
        keyDone(host.module.KeyDown(message.code, message.modifiers), message.code);
        break;
    }
  }

  // One pass of the frame loop (editor/frame_pass.h): the module draws, copies and steps,
  // then the message waiting, if any, is taken and dispatched.
  function RunPass() {
    host.module.RunPass();
    if (waiting.length > 0) Dispatch(waiting.shift());
  }

  // A display frame's passes: one, and more while messages wait, up to the bound.
  function RunDisplayFrame() {
    let passes = 0;
    do {
      RunPass();
      ++passes;
    } while (!stopped && waiting.length > 0 && passes < kPassesPerDisplayFrame);
    return passes;
  }

  // The editor has ended: what waits is dropped, and nothing more is taken.
  function Stop() {
    stopped = true;
    waiting.length = 0;
    EndDrag();
  }

  return {
    Push, RunPass, RunDisplayFrame, EndDrag, Stop,
    waitingCount: () => waiting.length,
    dragPointer: () => dragPointer,
  };
}
