// What the page does with the curve besides editing it: the address that holds it, the
// link to copy, the files to save, the points panel and the reset. editor.js runs the
// module and tells this file when an edit is over: a drag ended, the animation switched,
// the editor ended. The points always come from the module, and go into it as a drag
// puts them there.
'use strict';

// A module's points, each [x, y]: EditorControlPoint packs x in the low and y in the high
// signed 16 bits. The lane switch carries them over with this too (web/editor.js).
function ModulePoints(editor) {
  return Array.from({ length: editor.EditorControlPointCount() }, (_, index) => {
    const packed = editor.EditorControlPoint(index);
    return [(packed << 16) >> 16, packed >> 16];
  });
}

const CurvePage = (() => {
  const canvas = document.getElementById('frame');
  const linkBox = document.getElementById('link-box');
  const linkField = document.getElementById('link');
  const resetButton = document.getElementById('reset');
  const panelBox = document.getElementById('points');
  const panelButton = document.getElementById('points-toggle');
  let editor = null;  // the running module's exports, as editor.js has them now
  let status = null;
  let panel = null;
  let initialPoints = [];
  let limits = [0, 0];  // the largest x and y inside the frame
  let ended = false;

  function Points() { return ModulePoints(editor()); }
  function PointAt(index) { return Points()[index]; }
  function Animating() { return editor().EditorAnimating() === 1; }
  function Say(text) { status.textContent = text; }

  // Where a drag to this coordinate puts a point: the pixel the position lies in, brought
  // into the frame.
  function FramePixel(value, limit) {
    return Math.min(Math.max(Math.floor(value), 0), limit);
  }

  // The points moved, then the scene drawn once, as a drag's move draws it, so that the
  // next frame shown has its seam closed.
  function Place(points) {
    points.forEach(([x, y], index) => editor().EditorPlacePoint(index, x, y));
    editor().EditorRenderScene();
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
        [`point ${index} from (${x}, ${y}) to (${placed[index].join(', ')})`]);
    if (moved.length === 0) return 'The curve in the address is shown.';
    return 'The curve in the address is shown. Points outside the ' +
      `${limits[0] + 1} × ${limits[1] + 1} frame were moved to its edge, as a drag moves ` +
      `them: ${moved.join('; ')}.`;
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

  return {
    // Once the module is loaded, before its first pass: current() gives the running
    // module's exports, which change when the page switches modules.
    Attach(current, statusLine) {
      editor = current;
      status = statusLine;
      limits = [editor().EditorFrameWidth() - 1, editor().EditorFrameHeight() - 1];
      initialPoints = Points();
      panel = PointsPanel(document.getElementById('points-fields'),
        document.getElementById('points-message'), initialPoints.length, limits, Commit);
      const said = OpenAddress(true);
      ShowFields();
      if (said) Say(`${status.textContent} ${said}`);
      for (const [id, action] of [['copy-link', CopyLink], ['save-svg', SaveSvg],
        ['save-picture', SavePicture], ['reset', Reset], ['points-toggle', TogglePanel]]) {
        const button = document.getElementById(id);
        button.addEventListener('click', action);
        button.disabled = false;
      }
      // A fragment typed into the address bar changes the address without a reload.
      window.addEventListener('hashchange', () => {
        if (ended) return;
        Say(OpenAddress(false));
        ShowFields();
      });
    },
    DragEnded() {
      ShowFields();
      WriteAddress();
    },
    AnimationSwitched() {
      panel.SetReadOnly(Animating());
      ShowFields();
      WriteAddress();
    },
    Ended() {
      ended = true;
      panel.Disable();
      resetButton.disabled = true;
    },
  };
})();
