// The points panel: two number fields a point, named "Point 3 x" and "Point 3 y", for
// whoever cannot drag or would rather type. A value counts once it is committed: Enter,
// an arrow key, PageUp or PageDown, the spinner, or leaving the field. Escape in a field
// cancels its typing. The panel reads and shows values; what a value does to the curve,
// the page decides (curve_page.js).

const kCommitKeys = new Set(['ArrowUp', 'ArrowDown', 'PageUp', 'PageDown']);

// fields: the element to fill; message: the panel's line for a value it cannot take;
// count and limits: the points and the largest x and y. onCommit(index, axis, value, text)
// gets a number (maybe outside the frame, maybe a fraction) or null for one that is none,
// and the text as typed; onCancel(index, axis, typing) gets what Escape took back (as
// Typing below), or null where nothing was typed.
export function PointsPanel(fields, message, count, limits, onCommit, onCancel) {
  const inputs = [];
  // What each field shows of its point, as text: typing that differs is not committed.
  const shown = [];
  for (let index = 0; index < count; ++index) {
    const group = document.createElement('div');
    const name = document.createElement('span');
    name.id = `point-${index}-name`;
    name.textContent = `Point ${index}`;
    group.setAttribute('role', 'group');
    group.setAttribute('aria-labelledby', name.id);
    group.append(name);
    const pair = ['x', 'y'].map((axis, axisIndex) => {
      const label = document.createElement('label');
      const input = document.createElement('input');
      Object.assign(input, { type: 'number', min: '0', max: String(limits[axisIndex]), step: '1' });
      input.setAttribute('aria-label', `Point ${index} ${axis}`);
      input.id = `point-${index}-${axis}`;
      input.dataset.point = String(index);
      Listen(input, index, axisIndex);
      label.append(`${axis} `, input);
      group.append(label);
      return input;
    });
    inputs.push(pair);
    shown.push(['', '']);
    fields.append(group);
  }

  // What was typed in the field and not taken, or null: { index, axis, text, marked },
  // text '' where the engine keeps what is no number from the page, marked where the
  // panel has said already that it is no number.
  function Typing(input, index, axis) {
    if (input.value === shown[index][axis] && !input.validity.badInput) return null;
    const marked = input.getAttribute('aria-invalid') === 'true';
    return { index, axis, text: input.value, marked };
  }

  function Listen(input, index, axisIndex) {
    let stepping = false;
    const commit = () => {
      // Nothing counts while the fields hold still or once the editor has ended; the
      // value the page put there is committed already (an Enter, then the change event of
      // the same value), unless a value marked as no number stood in between.
      if (input.readOnly || input.disabled) return;
      const marked = input.getAttribute('aria-invalid') === 'true';
      if (input.value === shown[index][axisIndex] && !marked) return;
      const unreadable = input.validity.badInput || input.value.trim() === '';
      onCommit(index, axisIndex, unreadable ? null : Number(input.value), input.value);
    };
    input.addEventListener('change', commit);
    input.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') {
        // The typing alone, not the editor: the key goes no further.
        event.preventDefault();
        event.stopPropagation();
        const typing = Typing(input, index, axisIndex);
        SetField(input, index, axisIndex, shown[index][axisIndex]);
        message.textContent = '';
        onCancel(index, axisIndex, typing);
        return;
      }
      if (event.key === 'Enter') commit();
      stepping = kCommitKeys.has(event.key);
    });
    input.addEventListener('keyup', () => { stepping = false; });
    // A step by key counts at once, in the engines that only send a change on leaving.
    input.addEventListener('input', () => { if (stepping) commit(); });
  }

  function SetField(input, index, axis, text) {
    input.value = text;
    shown[index][axis] = input.value;
    input.removeAttribute('aria-invalid');
    input.removeAttribute('aria-describedby');
  }

  // The point's fields show it; marks of values not taken go.
  function ShowPoint(index, point) {
    point.forEach((value, axis) => SetField(inputs[index][axis], index, axis, String(value)));
    message.textContent = '';
  }

  return {
    Show(points) { points.forEach((point, index) => ShowPoint(index, point)); },
    ShowPoint,
    // The field keeps what was typed, marked, with the reason beside it.
    MarkInvalid(index, axis, reason) {
      const input = inputs[index][axis];
      input.setAttribute('aria-invalid', 'true');
      input.setAttribute('aria-describedby', message.id);
      message.textContent = reason;
    },
    // Typing that was never committed, taken back: each field shows its point again.
    // Returns what was taken (as Typing above).
    DropTyped() {
      const dropped = [];
      inputs.forEach((pair, index) => pair.forEach((input, axis) => {
        const typing = Typing(input, index, axis);
        if (typing === null) return;
        dropped.push(typing);
        SetField(input, index, axis, shown[index][axis]);
      }));
      if (dropped.length > 0) message.textContent = '';
      return dropped;
    },
    // While the animation runs, the points move on every frame: the fields then hold
    // still, and take no values.
    SetReadOnly(on) {
      for (const input of inputs.flat()) input.readOnly = on;
    },
    Disable() {
      for (const input of inputs.flat()) input.disabled = true;
    },
  };
}
