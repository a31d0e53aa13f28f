// Undo and redo on the page: the Undo and Redo buttons, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z
// (Cmd on macOS), and the sentence that says what a step took back or replayed. The keys
// and buttons become key messages of the event queue (event_queue.js), taken one a pass as
// F1 is; the module decides whether a step can be taken (editor_module.js).

// Where a key or a paste keeps its meaning: the field's own undo, its own paste.
export function IsTextField(target) {
  return target instanceof Element &&
    target.closest('input, textarea, select, [contenteditable]:not([contenteditable="false"])')
      !== null;
}

// Apple's keyboards undo with Cmd; Ctrl there is another key.
function CommandIsMeta() {
  const platform = navigator.userAgentData?.platform || navigator.platform || '';
  return /^(mac|iphone|ipad)/i.test(platform);
}

// What a step was, for "Undone: …" and "Redone: …".
function StepName({ kind, point }) {
  switch (kind) {
    case 'drag': return `the drag of point ${point}`;
    case 'animation': return 'the animation’s moves';
    case 'paste': return 'the pasted curve';
    case 'panel': return `the change of point ${point} in the Points panel`;
    case 'reset': return 'the Reset';
    case 'address': return 'the curve opened from the address';
    case 'file': return 'the curve opened from a file';
    default: return 'a step';
  }
}

// outcome: 'undone' or 'redone'; step: the module's AppliedStep().
export function StepSentence(outcome, step) {
  return `${outcome === 'undone' ? 'Undone' : 'Redone'}: ${StepName(step)}.`;
}

// buttons: { undo, redo }; module(): the running module; push(message): the event
// queue's; running(): whether the editor runs.
export function CreateUndoRedo({ buttons, module, push, running }) {
  const meta = CommandIsMeta();
  const modifier = meta ? 'Meta' : 'Control';
  buttons.undo.setAttribute('aria-keyshortcuts', `${modifier}+Z`);
  buttons.redo.setAttribute('aria-keyshortcuts', `${modifier}+Y ${modifier}+Shift+Z`);

  const Key = (letter, shift = false) => push({
    type: 'key', code: module().ctrlKeys[letter], modifiers: { ctrl: true, shift },
  });
  const Undo = () => Key('Z');
  const Redo = () => Key('Y');
  buttons.undo.addEventListener('click', Undo);
  buttons.redo.addEventListener('click', Redo);

  // The buttons follow what the module can do now: nothing during a drag, while the
  // animation runs, or without a step, and nothing once the editor has ended.
  function Refresh() {
    const on = running();
    buttons.undo.disabled = !(on && module().CanUndo());
    buttons.redo.disabled = !(on && module().CanRedo());
  }

  // true where the key was an undo or redo, now queued.
  function OnKeyDown(event) {
    const held = meta ? event.metaKey && !event.ctrlKey : event.ctrlKey && !event.metaKey;
    if (!held || event.altKey || !running() || IsTextField(event.target)) return false;
    const key = event.key.toLowerCase();
    if (key === 'z') {
      Key('Z', event.shiftKey);
    } else if (key === 'y') {
      Redo();
    } else {
      return false;
    }
    event.preventDefault();
    return true;
  }

  return { Refresh, OnKeyDown };
}
