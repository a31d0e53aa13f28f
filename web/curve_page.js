// What the page does with the curve besides editing it: the address that holds it, the
// link to copy, the files to save, the points panel and the reset. The running editor
// (editor_shell.js) tells this file when an edit is over: a drag ended, the animation
// switched; the page state (page_state.js), when the editor ended. The points always come
// from the running module (editor_module.js), and go into it as a drag puts them there.
import { CurveAddressFragment, ReadCurveAddress } from './curve_address.js';
import { SaveCanvasPicture, SaveCurveSvg } from './export.js';
import { PointsPanel } from './points_panel.js';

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
    limits, Commit);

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
  // fields follow once it stops.
  function ShowFields() {
    if (!Animating()) panel.Show(Points());
  }
  function WriteAddress() {
    if (!Animating()) history.replaceState(history.state, '', Link(Points()));
  }

  // The curve of the address, or the initial one where the address cannot be read whole;
  // returns what to say, or null where the address holds nothing at the start.
  function OpenAddress(atStart) {
    if (location.hash === '' && atStart) return null;
    if (location.hash === '') {
      Place(initialPoints);
      return 'The address holds no curve: the initial curve is shown.';
    }
    const read = ReadFragment(location.hash);
    if (read.error) {
      Place(initialPoints);
      return `The address was not read: ${read.error}. The initial curve is shown.`;
    }
    Place(read.points);
    return `The curve in the address is shown.${read.said ? ` ${read.said}` : ''}`;
  }

  // A fragment's points brought into the frame, and what was moved to get them there.
  function ReadFragment(fragment) {
    const read = ReadCurveAddress(fragment, initialPoints.length);
    if (read.error) return read;
    const placed = read.points.map(
      ([x, y]) => [FramePixel(x, limits[0]), FramePixel(y, limits[1])]);
    const moved = read.points.flatMap(([x, y], index) =>
      (x === placed[index][0] && y === placed[index][1]) ? [] :
        [`point ${index} from (${x}, ${y}) to (${placed[index].join(', ')})`]);
    if (moved.length === 0) return { points: placed };
    return { points: placed, said: 'Points outside the ' +
      `${limits[0] + 1} × ${limits[1] + 1} frame were moved to its edge, as a drag moves ` +
      `them: ${moved.join('; ')}.` };
  }

  // The curve's text as a file holds it: the address's fragment, or a whole link.
  function ReadText(text) {
    const trimmed = text.trim();
    return ReadFragment(trimmed.slice(trimmed.indexOf('#') + 1));
  }

  // A curve opened from the file of this name, placed as any edit is; said: what the
  // reading had to change.
  function OpenCurve(points, name, said) {
    Place(points);
    ShowFields();
    WriteAddress();
    const moving = Animating() ? ', and the animation moves it on' : '';
    Say(`${name} is open: its curve is shown${moving}.${said ? ` ${said}` : ''}`);
  }

  function Commit(index, axis, value) {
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
    const notes = [`Point ${index} is at (${now.join(', ')}).`];
    if (!Number.isInteger(value)) {
      notes.push(`${value} is not a whole pixel: ${name} is the pixel it lies in, as for a drag.`);
    }
    if (Math.floor(value) !== now[axis]) {
      notes.push(`${value} lies outside the frame: ${name} is on its edge, as a drag puts it.`);
    }
    Say(notes.join(' '));
  }

  async function CopyLink() {
    const link = Link(Points());
    try {
      // A browser without the clipboard here, or one that refuses it, throws.
      await navigator.clipboard.writeText(link);
      linkBox.hidden = true;
      Say('The link to this curve is on the clipboard.');
    } catch (error) {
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
    Say(Animating() ? 'The initial curve is back, and the animation moves it on.' :
      'The initial curve is back.');
  }

  const said = OpenAddress(true);
  ShowFields();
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
    Say(OpenAddress(false));
    ShowFields();
  });
  pageState.OnEnd(() => {
    panel.Disable();
    resetButton.disabled = true;
  });

  return {
    ReadText,
    OpenCurve,
    DragEnded() {
      ShowFields();
      WriteAddress();
    },
    AnimationSwitched() {
      panel.SetReadOnly(Animating());
      ShowFields();
      WriteAddress();
    },
  };
}
