// The curve in the page's address: #points=x0,y0;x1,y1;…;x8,y8, one pair of decimal
// integers in frame pixels for each control point, in their order. Anyone can type or
// paste an address, so reading one gives either its points or a sentence that says why it
// was not read; the page shows that sentence as text, never as markup.
const kAddressKey = 'points';
// Far more than nine pairs of any sensible numbers take, and little enough text that a
// pasted page of junk is turned away before it is decoded.
const kAddressMaxLength = 2000;
// How much of a wrong part a sentence quotes.
const kQuotedLength = 40;

// Text from the address as a sentence can show it: shortened, and with control
// characters replaced, between quotation marks.
export function QuotedAddressText(text) {
  const shown = text.length > kQuotedLength ? `${text.slice(0, kQuotedLength)}…` : text;
  return `“${shown.replace(/[\u0000-\u001f\u007f-\u009f]/g, '\ufffd')}”`;
}

// The fragment (location.hash) read whole: { points: [[x, y], …] }, each coordinate a
// number that may lie outside the frame, or { error: the reason, a sentence }.
export function ReadCurveAddress(fragment, count) {
  const text = fragment.startsWith('#') ? fragment.slice(1) : fragment;
  if (text.length > kAddressMaxLength) {
    return { error: `its text after # is ${text.length} characters long, and a curve takes ` +
      `at most ${kAddressMaxLength}` };
  }
  let decoded;
  try {
    decoded = decodeURIComponent(text);
  } catch (error) {
    return { error: 'its text after # has a broken percent-encoding (a % code that stands ' +
      'for no character)' };
  }
  let value = null;
  for (const part of decoded.split('&')) {
    const equals = part.indexOf('=');
    const key = equals < 0 ? part : part.slice(0, equals);
    if (key !== kAddressKey) {
      return { error: `it holds ${QuotedAddressText(part)}, and it can hold only ` +
        `${kAddressKey}=x0,y0;…;x${count - 1},y${count - 1}` };
    }
    if (value !== null) return { error: `it gives ${kAddressKey}= more than once` };
    value = equals < 0 ? '' : part.slice(equals + 1);
  }
  if (value === '') return { error: `its ${kAddressKey}= holds no points` };
  const pairs = value.split(';');
  const points = [];
  for (const [index, pair] of pairs.entries()) {
    const numbers = /^(-?[0-9]+),(-?[0-9]+)$/.exec(pair);
    if (!numbers) {
      return { error: `its point ${index} is ${QuotedAddressText(pair)}, which is not two ` +
        'whole numbers x,y' };
    }
    points.push([Number(numbers[1]), Number(numbers[2])]);
  }
  if (points.length !== count) {
    const held = points.length === 1 ? '1 point' : `${points.length} points`;
    return { error: `it holds ${held}, and the curve has ${count}` };
  }
  return { points };
}

// The fragment that holds the points, commas and semicolons written as they are.
export function CurveAddressFragment(points) {
  return `${kAddressKey}=${points.map(([x, y]) => `${x},${y}`).join(';')}`;
}
