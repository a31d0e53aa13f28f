// The points panel: two number fields a point, named "Point 3 x" and "Point 3 y", for
// whoever cannot drag or would rather type. A value counts once it is committed: Enter,
// an arrow key or the spinner, or leaving the field. The panel reads and shows values;
// what a value does to the curve, the page decides (curve_page.js).
const kCommitKeys = new Set(['ArrowUp', 'ArrowDown', 'PageUp', 'PageDown']);

// fields: the element to fill; message: the panel's line for a value it cannot take;
// count and limits: the points and the largest x and y. onCommit(index, axis, value) gets
// a number (maybe outside the frame, maybe a fraction) or null for one that is none.
export function PointsPanel(fields, message, count, limits, onCommit) {
  const inputs = [];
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
    fields.append(group);
  }

  function Listen(input, index, axisIndex) {
    let stepping = false;
    const commit = () => {
      // The value the page put there is committed already (an Enter, then the change
      // event of the same value).
      if (input.readOnly || input.value === input.dataset.shown) return;
      const unreadable = input.validity.badInput || input.value.trim() === '';
      onCommit(index, axisIndex, unreadable ? null : Number(input.value));
    };
    input.addEventListener('change', commit);
    input.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') commit();
      stepping = kCommitKeys.has(event.key);
    });
    input.addEventListener('keyup', () => { stepping = false; });
    // A step by key counts at once, in the engines that only send a change on leaving.
    input.addEventListener('input', () => { if (stepping) commit(); });
  }

  function SetField(input, value) {
    input.value = String(value);
    input.dataset.shown = input.value;
    input.removeAttribute('aria-invalid');
    input.removeAttribute('aria-describedby');
  }

  // The point's fields show it; marks of values not taken go.
  function ShowPoint(index, point) {
    point.forEach((value, axis) => SetField(inputs[index][axis], value));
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
      delete input.dataset.shown;
      message.textContent = reason;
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
