// The curve in the page's address: #points=x0,y0;x1,y1;…;x8,y8, one pair of decimal
// integers in frame pixels for each control point, in their order. The module reads it
// (curve_text.js words what it refused); this file writes it and quotes it.
const kAddressKey = 'points';
// How much of a wrong part a sentence quotes.
const kQuotedLength = 40;

// Text from the address as a sentence can show it: shortened, and with control
// characters replaced, between quotation marks.
export function QuotedAddressText(text) {
  const shown = text.length > kQuotedLength ? `${text.slice(0, kQuotedLength)}…` : text;
  return `“${shown.replace(/[\u0000-\u001f\u007f-\u009f]/g, '\ufffd')}”`;
}

// The fragment that holds the points, commas and semicolons written as they are.
export function CurveAddressFragment(points) {
  return `${kAddressKey}=${points.map(([x, y]) => `${x},${y}`).join(';')}`;
}
