// The curve's text (points=x0,y0;…;x8,y8, in the address, a link or a paste) as the page
// words what the core's reader made of it. The module reads it (editor_module.js) and says
// what it refused and where; the sentences here quote that text as it is written, decoded,
// and the page shows them as text, never as markup.
import { QuotedText, ShortText } from './quoted_text.js';

// The text of a range of the input, its %-codes decoded; the reader's ranges of parts and
// pairs hold whole characters, but a quote must never throw.
function Decoded(read, range) {
  const text = read.Text(range);
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

// Why the text was not read, as a clause: "its point 0 is “1.5,120”, which is not …".
function Reason(read, module) {
  const count = module.pointCount;
  const refused = read.Text(read.refused);
  // An input too long to look at is refused whole, a leading # and all.
  const afterHash = read.refused[0] === 0 && refused.startsWith('#');
  const subject = afterHash || read.Text([read.fragment[0] - 1, read.fragment[0]]) === '#' ?
    'its text after #' : 'its text';
  switch (read.code) {
    case 'too-long':
      return `${subject} is ${refused.length - (afterHash ? 1 : 0)} characters long, and a ` +
        `curve takes at most ${module.curveTextMaxLength}`;
    case 'broken-percent':
      return `${subject} has a broken percent-encoding (a % code that stands for no character)`;
    case 'link-without-curve':
      return `it is a link with no # before a curve: ${QuotedText(refused)}`;
    case 'other-part': {
      if (read.fragment[0] === read.fragment[1]) return 'it holds no text';
      const only = `points=x0,y0;…;x${count - 1},y${count - 1}`;
      // No sentence quotes an empty text: it says what is missing in words.
      const part = Decoded(read, read.refused);
      if (part === '') {
        return `it has an empty part (an & with nothing on one side), and it can hold only ${only}`;
      }
      return `it holds ${QuotedText(part)}, and it can hold only ${only}`;
    }
    case 'points-twice':
      return 'it gives points= more than once';
    case 'no-points':
      return 'its points= holds no points';
    case 'not-two-numbers': {
      const pair = Decoded(read, read.refused);
      if (pair === '') {
        return `its point ${read.index} is empty (a ; with nothing on one side), where two ` +
          'whole numbers x,y belong';
      }
      return `its point ${read.index} is ${QuotedText(pair)}, which is not two whole numbers x,y`;
    }
    default: {
      const held = read.index === 1 ? '1 point' : `${read.index} points`;
      return `it holds ${held}, and the curve has ${count}`;
    }
  }
}

// text read by the module: { points } in the frame and moved, a phrase for each point that
// was brought into it ("point 0 from (-5, 20) to (0, 20)", its numbers as written), or
// { error }, a clause that says why it was not read.
export function ReadCurveText(module, text) {
  const read = module.ReadCurveText(text);
  if (read.code !== 'read') return { error: Reason(read, module) };
  const moved = read.clamped.map((index) => {
    // As written: as a number, 400 nines are Infinity.
    const written = Decoded(read, read.pairs[index]).split(',').map(ShortText).join(', ');
    return `point ${index} from (${written}) to (${read.points[index].join(', ')})`;
  });
  return { points: read.points, moved };
}

// The sentence that follows a curve shown with points moved into the frame, or ''.
export function MovedNote(moved, module) {
  if (moved.length === 0) return '';
  return ` Points outside the ${module.width} × ${module.height} frame were moved to its ` +
    `edge, as a drag moves them: ${moved.join('; ')}.`;
}
