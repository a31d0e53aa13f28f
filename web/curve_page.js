// What the page does with the curve besides editing it: the address that holds it, the
// link to copy, the files to save, the points panel and the reset. The running editor
// (editor_shell.js) tells this file when an edit is over: a drag ended, the animation
// switched; the page state (page_state.js), when the editor ended. The points always come
// from the running module (editor_module.js), and go into it as a drag puts them there:
// each committed edit as one step that undo takes back.
import { CurveAddressFragment } from './curve_address.js';
import { MovedNote, ReadCurveText } from './curve_text.js';
import { IsTextField, StepSentence } from './undo_redo.js';
import { SaveCanvasPicture, SaveCurveSvg } from './export.js';
import { PointsPanel } from './points_panel.js';
import { QuotedText, ShortText } from './quoted_text.js';

// editor: { current() }, the running module; pageState: the page's state and status line;
// elements: the canvas, the link's box and field, the reset and panel buttons, the
// panel's box, fields and message, and the buttons of the link and the files.
export function CreateCurvePage(editor, pageState, elements) {
  const { canvas, linkBox, linkField, resetButton, panelBox, panelButton } = elements;
  const module = () => editor.current();
  // The largest x and y inside the frame.
  const limits = [module().width - 1, module().height - 1];
  const initialPoints = module().Points();
  const panel = PointsPanel(elements.panelFields, elements.panelMessage, initialPoints.length,
    limits, Commit, Cancel);
  // The points as the page last named them (address and fields), to tell which one a drag
  // moved.
  let namedPoints = initialPoints;

  function Points() { return module().Points(); }
  function PointAt(index) { return Points()[index]; }
  function Animating() { return module().Animating(); }
  function Say(text) { pageState.Say(text); }
  // kind: the step that undo takes back ('panel', 'reset', 'address', 'paste', 'file'),
  // or null for none (the address at load).
  function Place(points, kind, point) {
    if (kind) module().PlaceAsStep(points, kind, point);
    else module().PlaceWithoutStep(points);
  }

  // Where a drag to this coordinate puts a point: the pixel the position lies in, brought
  // into the frame.
  function FramePixel(value, limit) {
    return Math.min(Math.max(Math.floor(value), 0), limit);
  }

  function Link(points) {
    const address = new URL(location.href);
    address.hash = CurveAddressFragment(points);
    return address.href;
  }

  // While the animation runs, the points change on every frame: the address and the
  // fields follow once it stops. The link field, once shown, follows the address.
  function ShowFields() {
    if (!Animating()) panel.Show(Points());
  }
  // Chromium ignores a page's address changes beyond 200 in 10 s, fewer than a held
  // Ctrl+Z makes: the address is written at most every kAddressInterval ms, the curve as it
  // is then, so that the last write of a burst names the curve shown. always: also while
  // the animation runs (the end names the frame shown).
  const kAddressInterval = 100;
  let addressWritten = -Infinity;
  let addressTimer = 0;
  function WriteAddress(always = false) {
    if ((Animating() && !always) || addressTimer !== 0) return;
    const wait = addressWritten + kAddressInterval - performance.now();
    if (wait <= 0) {
      ReplaceAddress();
      return;
    }
    addressTimer = setTimeout(() => {
      addressTimer = 0;
      if (!Animating() || !pageState.running()) ReplaceAddress();
    }, wait);
  }
  function ReplaceAddress() {
    addressWritten = performance.now();
    history.replaceState(history.state, '', Link(Points()));
    FollowLink();
  }
  function FollowLink() {
    if (!linkBox.hidden) linkField.value = location.href;
  }

  // A sentence on typing that the page took back; '' where there was none.
  function DroppedNote(dropped) {
    const fresh = dropped.filter((typing) => !typing.marked);
    if (fresh.length === 0) return '';
    const named = fresh.map(({ index, axis, text }) =>
      `Point ${index} ${'xy'[axis]}` + (text === '' ? '' : ` (${QuotedText(text)})`));
    return ` What was typed in ${named.join(', ')} was not used: the fields show the points.`;
  }

  // The curve of the address, or the initial one where the address cannot be read whole;
  // returns what to say, or null where the address holds nothing at the start. Opened
  // later (a hash change), it is one step. Points moved to the frame's edge are written
  // back, so that the address names the curve shown.
  function OpenAddress(atStart) {
    if (location.hash === '' && atStart) return null;
    const kind = atStart ? null : 'address';
    if (location.hash === '') {
      Place(initialPoints, kind);
      return 'The address holds no curve: the initial curve is shown.';
    }
    const read = ReadCurveText(module(), location.hash);
    if (read.error) {
      Place(initialPoints, kind);
      return `The address was not read: ${read.error}. The initial curve is shown.`;
    }
    Place(read.points, kind);
    if (read.moved.length > 0) WriteAddress();
    return `The curve in the address is shown.${MovedNote(read.moved, module())}`;
  }

  function Commit(index, axis, value, text) {
    if (!pageState.running()) return;
    const point = PointAt(index);
    const name = 'xy'[axis];
    if (value === null) {
      const reason = `Point ${index} ${name} is not a number, so point ${index} stays at ` +
        `(${point.join(', ')}). Type a whole number from 0 to ${limits[axis]}.`;
      panel.MarkInvalid(index, axis, reason);
      Say(reason);
      return;
    }
    point[axis] = FramePixel(value, limits[axis]);
    Place(Points().map((old, other) => other === index ? point : old), 'panel', index);
    const now = PointAt(index);
    panel.ShowPoint(index, now);
    WriteAddress();
    Named();
    // The number as typed: as a number, 400 nines are Infinity.
    const written = ShortText(text.trim());
    const notes = [`Point ${index} is at (${now.join(', ')}).`];
    if (!Number.isInteger(value)) {
      notes.push(`${written} is not a whole pixel: ${name} is the pixel it lies in, as for ` +
        'a drag.');
    }
    if (Math.floor(value) !== now[axis]) {
      notes.push(`${written} lies outside the frame: ${name} is on its edge, as a drag puts ` +
        'it.');
    }
    Say(notes.join(' '));
  }

  // Escape in a field: its typing is taken back, and the editor runs on.
  function Cancel(index, axis, typing) {
    const name = `Point ${index} ${'xy'[axis]}`;
    Say((typing === null ? `Escape in ${name} had no typing to cancel.` :
      `The typing in ${name} was cancelled: it shows ${PointAt(index)[axis]} again.`) +
      ' Escape outside the fields ends the editor.');
  }

  async function CopyLink() {
    const link = Link(Points());
    try {
      // A browser without the clipboard here, or one that refuses it, throws.
      await navigator.clipboard.writeText(link);
      linkBox.hidden = true;
      Say('The link to this curve is on the clipboard.');
    } catch {
      linkField.value = link;
      linkBox.hidden = false;
      linkField.focus();
      linkField.select();
      Say('The browser did not let the page use the clipboard: the link is selected in the ' +
        'field below the buttons, to copy from there.');
    }
  }

  function SaveSvg() {
    SaveCurveSvg(Points(), limits[0] + 1, limits[1] + 1, !Animating());
    Say('The curve is offered as curve.svg.');
  }

  function SavePicture() {
    SaveCanvasPicture(canvas).then(() => Say('The frame is offered as curve.png.'))
      .catch((error) => Say(`No picture was made: ${error.message}.`));
  }

  // The panel lies below the canvas: once open, it is scrolled into view, and again a
  // display frame later, once the page has settled around it (the scroll bar that comes
  // with it can make the header wrap anew, and the canvas then takes another size).
  function TogglePanel() {
    panelBox.hidden = !panelBox.hidden;
    panelButton.setAttribute('aria-expanded', String(!panelBox.hidden));
    if (panelBox.hidden) return;
    const show = () => panelBox.scrollIntoView({ block: 'nearest' });
    show();
    requestAnimationFrame(() => requestAnimationFrame(show));
  }

  function Reset() {
    Place(initialPoints, 'reset');
    ShowFields();
    WriteAddress();
    Named();
    Say(Animating() ? 'The initial curve is back, and the animation moves it on.' :
      'The initial curve is back.');
  }

  // Where the drag left the point it moved.
  function DragNote() {
    if (Animating()) {
      return 'The animation moves the points on: the address and the fields follow once ' +
        'it stops.';
    }
    const points = Points();
    const moved = points.flatMap(([x, y], index) =>
      (x === namedPoints[index][0] && y === namedPoints[index][1]) ? [] :
        [`Point ${index} is at (${x}, ${y}).`]);
    return moved.length === 0 ? 'The drag moved no point.' : moved.join(' ');
  }

  // The points the page names from now: the address's, the fields' and the status's.
  function Named() {
    if (!Animating()) namedPoints = Points();
  }

  // A curve placed as one step from outside the page (a paste, an opened file), and the
  // address and fields following it.
  function PlaceCurve(points, kind) {
    Place(points, kind);
    ShowFields();
    WriteAddress();
  }

  // A curve's text or a page link pasted: placed as one step, or refused with nothing
  // changed.
  function Paste(text) {
    const read = ReadCurveText(module(), text);
    if (read.error) {
      Say(`The pasted text was not read: ${read.error}. The curve stays as it was.`);
      return;
    }
    PlaceCurve(read.points, 'paste');
    Say(`The pasted curve is shown.${MovedNote(read.moved, module())}`);
  }

  // Outside the text fields, which take a paste as text; the browser's paste command
  // and Ctrl+V (Cmd+V) both come here.
  function OnPaste(event) {
    if (!pageState.running() || IsTextField(event.target)) return;
    event.preventDefault();
    Paste(event.clipboardData?.getData('text/plain') ?? '');
  }

  const said = OpenAddress(true);
  ShowFields();
  Named();
  if (said) Say(`${pageState.said()} ${said}`);
  for (const [button, action] of [[elements.copyLinkButton, CopyLink],
    [elements.saveSvgButton, SaveSvg], [elements.savePictureButton, SavePicture],
    [resetButton, Reset], [panelButton, TogglePanel]]) {
    button.addEventListener('click', action);
    button.disabled = false;
  }
  // A fragment typed into the address bar changes the address without a reload.
  window.addEventListener('hashchange', () => {
    if (!pageState.running()) return;
    const dropped = panel.DropTyped();
    const said = OpenAddress(false);
    FollowLink();
    ShowFields();
    Named();
    Say(said + DroppedNote(dropped));
  });
  document.addEventListener('paste', OnPaste);
  // The address and the fields name the points of the last frame shown, which the module
  // then holds too, so that a file saved later names the same curve; nothing typed counts.
  pageState.OnEnd(() => {
    document.removeEventListener('paste', OnPaste);
    const dropped = panel.DropTyped();
    const shown = module().ShownPoints();
    Place(shown);
    panel.Show(shown);
    panel.Disable();
    WriteAddress(true);
    resetButton.disabled = true;
    if (dropped.length > 0) Say(pageState.said() + DroppedNote(dropped));
  });

  return {
    DragEnded() {
      ShowFields();
      WriteAddress();
      Say(DragNote());
      Named();
    },
    AnimationSwitched() {
      const dropped = Animating() ? panel.DropTyped() : [];
      panel.SetReadOnly(Animating());
      ShowFields();
      WriteAddress();
      Named();
      if (dropped.length > 0) Say(pageState.said() + DroppedNote(dropped));
    },
    // An undo or redo took a step (outcome 'undone' or 'redone').
    StepTaken(outcome) {
      ShowFields();
      WriteAddress();
      Say(StepSentence(outcome, module().AppliedStep()));
    },
    // A curve's text as a text file holds it (a link, or the text form), read as the
    // address is: { points, said } or { error }.
    ReadText(text) {
      const read = ReadCurveText(module(), text);
      return read.error ? read : { points: read.points, said: MovedNote(read.moved, module()) };
    },
    // A curve opened from the file of this name, as one step that undo takes back; said:
    // what the reading had to change.
    OpenCurve(points, name, said) {
      PlaceCurve(points, 'file');
      const moving = Animating() ? ', and the animation moves it on' : '';
      Say(`${name} is open: its curve is shown${moving}.${said ?? ''}`);
    },
  };
}
