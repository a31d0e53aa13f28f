// Opening a saved curve by the Open… button's file chooser or by a drop onto the canvas:
// one file, read as curve_file.js reads it, whose curve the page then places as any edit,
// or a status line that says why nothing changed.
import { ReadCurveFile, SizeRefusal } from './curve_file.js';

// elements: { button, input, canvas }; count and limits: the points and the largest x and
// y; readText(text): the curve's text form read, { points, said } or { error };
// open(points, said): the page places the curve and says so; say(text): the status line;
// running(): whether the editor still takes edits.
// A file's name as the status line quotes it.
function Named(file) { return `“${file.name}”`; }

export function AttachFileOpening(elements, { count, limits, readText, open, say, running }) {
  const { button, input, canvas } = elements;
  const parser = new DOMParser();

  async function Read(file) {
    return SizeRefusal(file.size) ??
      ReadCurveFile(new Uint8Array(await file.arrayBuffer()), { parser, readText, count, limits });
  }

  async function OpenFile(file) {
    const read = await Read(file);
    // The editor may have ended while the file was read.
    if (!running()) return;
    if (read.error) {
      say(`${Named(file)} was not opened: ${read.error}. Nothing changed.`);
      return;
    }
    open(read.points, Named(file), read.said);
  }

  function OpenFiles(files) {
    if (files.length !== 1) {
      say(`${files.length} files were dropped, and a curve is opened from one file at a ` +
        'time. Nothing changed.');
      return;
    }
    OpenFile(files[0]).catch((error) =>
      say(`${Named(files[0])} was not opened: the browser could not read it (${error.message}). ` +
        'Nothing changed.'));
  }

  function OnChosen() {
    const files = [...input.files];
    // The same file chosen again is a change too.
    input.value = '';
    if (files.length > 0 && running()) OpenFiles(files);
  }

  // Only a drag that carries files is taken; the browser otherwise opens a dropped file as
  // a page of its own, and the edit with it is gone.
  function OnDragOver(event) {
    if (!running() || !event.dataTransfer.types.includes('Files')) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  }
  function OnDrop(event) {
    if (!running() || !event.dataTransfer.types.includes('Files')) return;
    event.preventDefault();
    OpenFiles([...event.dataTransfer.files]);
  }

  button.addEventListener('click', () => input.click());
  input.addEventListener('change', OnChosen);
  canvas.addEventListener('dragover', OnDragOver);
  canvas.addEventListener('drop', OnDrop);
  button.disabled = false;
  return {
    Ended() { button.disabled = true; },
  };
}
