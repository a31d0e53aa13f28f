// When the page runs its frame passes: once per display frame while anything can change
// what the canvas shows, and not at all once nothing can. It rests when no message waits
// and the module says that no pass could change the frame shown (EditorFrameSettled: the
// last copy changed no pixel, nothing moved since, no animation, no drag); it then asks
// for no display frame, and the browser has nothing of the page's to do. Any event wakes
// it, and the first pass after waking draws and copies before it takes a message, as
// every pass does (event_queue.js). The running editor (editor_shell.js) imports it.

// What may come to a page at rest and change what it must show: input, the window's size
// and ratio (which refit the canvas), the address, the tab shown again.
const kWakingEvents = [
  'pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'lostpointercapture',
  'keydown', 'keyup', 'click', 'input', 'change', 'wheel', 'focus', 'blur', 'resize',
  'hashchange', 'popstate', 'pageshow', 'visibilitychange',
];

// displayFrame runs one display frame's passes and returns whether the page may rest
// after them. Start runs the first; Wake asks for a display frame if the loop rests;
// Stop ends the loop for good. resting tells, for the tests, whether it rests now.
export function CreatePassLoop(displayFrame) {
  let request = 0;
  let resting = false;
  let stopped = false;

  function Frame() {
    request = 0;
    if (stopped) return;
    resting = displayFrame();
    if (stopped) return;
    if (resting) document.body.dataset.resting = 'true';
    else request = requestAnimationFrame(Frame);
  }

  function Wake() {
    if (stopped || !resting) return;
    resting = false;
    delete document.body.dataset.resting;
    request = requestAnimationFrame(Frame);
  }

  function Start(target) {
    // On the window in the capture phase: it sees the events of the document and of every
    // element first, so no listener that stops one keeps it from waking the page.
    for (const type of kWakingEvents) target.addEventListener(type, Wake, true);
    request = requestAnimationFrame(Frame);
  }

  function Stop() {
    stopped = true;
    cancelAnimationFrame(request);
  }

  return { Start, Wake, Stop, resting: () => resting };
}
