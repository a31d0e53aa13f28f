// The canvas's capture of pointers, asked for and given up here alone. A drag's pointer
// keeps reaching the canvas outside it while captured; a press that began no drag gives
// its capture back.

export function CreatePointerCapture(element) {
  // The pointers the element holds, once the browser has said so: a capture given up
  // before that was never taken, and its loss is never reported.
  const held = new Set();
  // Pointers whose capture the page itself gave up: the loss that the browser reports for
  // it is no message.
  const releasing = new Set();
  element.addEventListener('gotpointercapture', (event) => held.add(event.pointerId));

  // Asked for while the press is being handled, where every engine grants it: asked for
  // again later, Chromium drops a mouse's capture at the next press of another button. A
  // press taken from the queue after its pointer went away has nothing to capture; its
  // release waits in the queue.
  function Take(pointer) {
    try {
      element.setPointerCapture(pointer);
    } catch (error) {
      if (error.name !== 'NotFoundError') throw error;
    }
  }

  // Gives up the capture of the pointer, if the element has it or asked for it.
  function Release(pointer) {
    if (held.has(pointer)) releasing.add(pointer);
    try {
      element.releasePointerCapture(pointer);
    } catch (error) {
      if (error.name !== 'NotFoundError') throw error;
    }
  }

  // A lostpointercapture event: true where it is the page's own release coming back,
  // false where the browser or another element took the capture away.
  function LossWasOwn(event) {
    held.delete(event.pointerId);
    return releasing.delete(event.pointerId);
  }

  return { Take, Release, LossWasOwn };
}
