// The page's composition root: it finds the page's elements and wires the parts together.
// The page state (page_state.js) owns loading, running, ended and failed; the canvas view
// (canvas_view.js) fits the canvas; the running editor (editor_shell.js) runs the module
// that editor_module.js owns; the curve page (curve_page.js) keeps the address, the files,
// the panel and the reset.
import { CreateCanvasView } from './canvas_view.js';
import { CreateCurvePage } from './curve_page.js';
import { StartEditor } from './editor_shell.js';
import { AttachFileOpening } from './file_opening.js';
import { OfflineNote, StartOffline } from './offline.js';
import { CreatePageState } from './page_state.js';

const byId = (id) => document.getElementById(id);
const canvas = byId('frame');
const pageState = CreatePageState(document.body, byId('status'));
const view = CreateCanvasView(canvas, document.querySelector('header'));
view.Watch();

const started = StartEditor({
  canvas, view, pageState,
  buttons: {
    animation: byId('animation'), end: byId('end'), lanes: byId('lanes'), undo: byId('undo'),
    redo: byId('redo'),
  },
  attach: (editor) => {
    const page = CreateCurvePage(editor, pageState, {
      canvas, linkBox: byId('link-box'), linkField: byId('link'), resetButton: byId('reset'),
      panelBox: byId('points'), panelButton: byId('points-toggle'),
      panelFields: byId('points-fields'), panelMessage: byId('points-message'),
      copyLinkButton: byId('copy-link'), saveSvgButton: byId('save-svg'),
      savePictureButton: byId('save-picture'),
    });
    const module = editor.current();
    const opening = AttachFileOpening(
      { button: byId('open'), input: byId('open-file'), canvas },
      { count: module.pointCount, limits: [module.width - 1, module.height - 1],
        readText: page.ReadText, open: page.OpenCurve, say: (text) => pageState.Say(text),
        running: () => pageState.running() });
    pageState.OnEnd(() => opening.Ended());
    return page;
  },
}).catch((error) => {
  // Nothing is left to show in the canvas, not even an empty box.
  canvas.remove();
  pageState.Fail(error);
});

// The offline copy, kept by a worker where the browser gives the page one: the note beside
// the status line stays while this load runs from it, and the status line says so once.
Promise.all([StartOffline(byId('offline-note')), started]).then(([whereFrom]) => {
  const note = OfflineNote(whereFrom);
  if (note && pageState.running()) pageState.Say(`${pageState.said()} ${note}`);
}).catch((error) => console.warn(error));
