// The curve in the page's address: #points=x0,y0;x1,y1;…;x8,y8, one pair of decimal
// integers in frame pixels for each control point, in their order. The module reads it
// (curve_text.js words what it refused); this file writes it.
const kAddressKey = 'points';

// The fragment that holds the points, commas and semicolons written as they are.
export function CurveAddressFragment(points) {
  return `${kAddressKey}=${points.map(([x, y]) => `${x},${y}`).join(';')}`;
}
