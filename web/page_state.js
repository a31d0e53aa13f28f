// The page's state, held here alone: loading, running, ended or failed. It is shown on
// <body data-state>, which tests and tools read, and the status line (a live region) says
// it; whatever else the page says goes through Say.

export function CreatePageState(body, statusLine) {
  const endListeners = [];
  // A shorter sentence keeps the line's height, so that the canvas below it stays where it
  // is under the pointer from one edit to the next; a new size of the window lets it
  // settle.
  window.addEventListener('resize', () => { statusLine.style.minHeight = ''; });
  function Show(text) {
    statusLine.style.minHeight = `${statusLine.getBoundingClientRect().height}px`;
    statusLine.textContent = text;
  }

  function Set(state, text, ended) {
    body.dataset.state = state;
    Show(text);
    statusLine.className = ended ? 'ended' : '';
  }

  return {
    state: () => body.dataset.state || 'loading',
    running: () => body.dataset.state === 'running',
    // What the status line says now.
    said: () => statusLine.textContent,
    Say: Show,
    Run(text) { Set('running', text, false); },
    // Once: the editor ends, and everyone who asked hears of it.
    End() {
      if (body.dataset.state !== 'running') return;
      Set('ended', 'The editor has ended. Reload the page to start it again.', true);
      for (const listener of endListeners) listener();
    },
    // Nothing is left to run: the status says why.
    Fail(error) {
      Set('failed', `The editor could not start: ${error.message}.`, true);
      console.error(error);
    },
    OnEnd(listener) { endListeners.push(listener); },
  };
}
