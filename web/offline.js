// The page's offline copy, as the page sees it: registers the worker that keeps it
// (service_worker.js) and says whether this load runs from it. A browser gives a worker
// only to a secure context (https, or http on localhost); elsewhere the page runs as
// before, without a copy.

const kWorker = 'service_worker.js';
// What the worker answers about a load that did not come from the server's newest build.
const kNotes = {
  offline: 'Offline: this is the copy of the page kept in this browser; the server cannot ' +
    'be reached.',
  mixed: 'The server\'s files are not all of one build (an update under way?): this is the ' +
    'copy of the page kept in this browser. A later reload takes the new build whole.',
};

// Where this load came from, as the worker that answered it says: { worker, page } with
// page { build, source } (source 'server', 'offline' or 'mixed'), or page null where the
// worker did not open this page (the first visit). Null where no worker controls the page.
export function WhereFrom() {
  const { serviceWorker } = navigator;
  if (!serviceWorker || !serviceWorker.controller) return Promise.resolve(null);
  // The worker that opened this page stays its controller for the page's life: a new
  // build's worker waits until no page of the old one is open.
  return new Promise((resolve) => {
    serviceWorker.addEventListener('message', function Answer(event) {
      if (!event.data || event.data.type !== 'where-from') return;
      serviceWorker.removeEventListener('message', Answer);
      resolve(event.data);
    });
    serviceWorker.controller.postMessage({ type: 'where-from' });
  });
}

// The note for the status line, or '' where the page runs the server's newest build.
export function OfflineNote(whereFrom) {
  return (whereFrom && whereFrom.page && kNotes[whereFrom.page.source]) || '';
}

// Registers the worker, which keeps the build at its first visit, and shows in note
// (an element, hidden while empty) whether this load runs from the kept copy; the note's
// data-source then says where the load came from: 'server', 'offline' or 'mixed' as the
// worker said, 'network' where no worker opened the page (the first visit), 'none' where
// this browser or this host gives the page no worker. Resolves to what WhereFrom said.
export async function StartOffline(note) {
  if (!window.isSecureContext || !navigator.serviceWorker) {
    note.dataset.source = 'none';
    return null;
  }
  // The worker that controls this page answers whatever becomes of the registration,
  // which fails where the server's files are not one build (it is tried again at the
  // next load).
  const registered = navigator.serviceWorker.register(kWorker);
  const whereFrom = await WhereFrom();
  note.textContent = OfflineNote(whereFrom);
  note.hidden = note.textContent === '';
  note.dataset.source = (whereFrom && whereFrom.page && whereFrom.page.source) || 'network';
  await registered;
  return whereFrom;
}
