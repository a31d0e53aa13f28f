// What the page does with the curve besides editing it: the address that holds it, the
// link to copy, the files to save, the points panel and the reset. The running editor
// (editor_shell.js) tells this file when an edit is over: a drag ended, the animation
// switched; the page state (page_state.js), when the editor ended. The points always come
// from the running module (editor_module.js), and go into it as a drag puts them there.
import { CurveAddressFragment, ReadCurveAddress } from './curve_address.js';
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
  function Place(points) { module().Place(points); }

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
  function WriteAddress(points = Points(), always = false) {
    if (Animating() && !always) return;
    history.replaceState(history.state, '', Link(points));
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
  // returns what to say, or null where the address holds nothing at the start. Points
  // moved to the frame's edge are written back, so that the address names the curve shown.
  function OpenAddress(atStart) {
    if (location.hash === '' && atStart) return null;
    if (location.hash === '') {
      Place(initialPoints);
      return 'The address holds no curve: the initial curve is shown.';
    }
    const read = ReadCurveAddress(location.hash, initialPoints.length);
    if (read.error) {
      Place(initialPoints);
      return `The address was not read: ${read.error}. The initial curve is shown.`;
    }
    const placed = read.points.map(
      ([x, y]) => [FramePixel(x, limits[0]), FramePixel(y, limits[1])]);
    Place(placed);
    const moved = read.points.flatMap(([x, y], index) =>
      (x === placed[index][0] && y === placed[index][1]) ? [] :
        [`point ${index} from (${read.written[index].map(ShortText).join(', ')}) to ` +
          `(${placed[index].join(', ')})`]);
    if (moved.length === 0) return 'The curve in the address is shown.';
    WriteAddress(placed);
    return 'The curve in the address is shown. Points outside the ' +
      `${limits[0] + 1} × ${limits[1] + 1} frame were moved to its edge, as a drag moves ` +
      `them: ${moved.join('; ')}.`;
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
    Place(Points().map((old, other) => other === index ? point : old));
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
    Place(initialPoints);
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
  // The address and the fields name the points of the last frame shown, which the module
  // then holds too, so that a file saved later names the same curve; nothing typed counts.
  pageState.OnEnd(() => {
    const dropped = panel.DropTyped();
    const shown = module().ShownPoints();
    Place(shown);
    panel.Show(shown);
    panel.Disable();
    WriteAddress(shown, true);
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
  };
}
