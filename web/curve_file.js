// Opening a curve that was saved: the curve.svg that Save as SVG writes gives back its nine
// points exactly, since its path's numbers are whole multiples that can be inverted, and a
// text file may hold the curve's text form. A file comes from anywhere, so it is read as
// data only: its size first, then its text, then the parser's inert document, whose nodes
// are compared with what Save as SVG writes. Nothing of it is put into the page, and no
// script, handler, image or style of it runs or loads.
import { CurvePathData } from './export.js';

// Far more than the file Save as SVG writes (about 2 KiB), and little enough to parse at
// once.
export const kCurveFileMaxBytes = 256 * 1024;

const kSvgNamespace = 'http://www.w3.org/2000/svg';
// What Save as SVG writes, and so all that a saved curve may hold.
const kWrittenElements = new Set(['svg', 'title', 'rect', 'g', 'path', 'polygon']);
const kWrittenAttributes = new Set([
  'viewBox', 'width', 'height', 'fill', 'transform', 'id', 'd', 'stroke',
  'stroke-width', 'stroke-linejoin', 'points', 'x', 'y',
]);
const kPngSignature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
// The path's scale: six times the frame's pixels (web/export.js).
const kScale = 6;

// The path's numbers as segments: each [B0, B1, B2, B3] of points [x, y], B0 the end of the
// piece before; null where the path is not a move, nine cubic pieces and a close.
function PathSegments(pathData, count) {
  const tokens = pathData.trim().split(/[\s,]+/);
  const numberPattern = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;
  let at = 0;
  const take = (command) => tokens[at] === command && ++at > 0;
  const point = () => {
    const pair = tokens.slice(at, at + 2);
    if (pair.length < 2 || !pair.every((token) => numberPattern.test(token))) return null;
    at += 2;
    return pair.map(Number);
  };
  if (!take('M')) return null;
  let start = point();
  const segments = [];
  for (let piece = 0; piece < count && start; ++piece) {
    if (!take('C')) return null;
    const controls = [point(), point(), point()];
    if (controls.includes(null)) return null;
    segments.push([start, ...controls]);
    start = controls[2];
  }
  if (!start || !take('Z') || at !== tokens.length) return null;
  return segments;
}

// A path's d text to the nine points, or a reason. Segment k is drawn from points k to
// k + 3, so its control points give points k + 1 and k + 2 as (2 B1 - B2) / 6 and
// (2 B2 - B1) / 6. The points are taken as the inverse gives them, and the path counts as
// saved only where they write every one of its numbers again: a number changed after
// saving breaks a whole pixel, or the agreement of one piece with the next.
export function ReadCurvePathData(pathData, count, limits) {
  const segments = PathSegments(pathData, count);
  if (!segments) {
    return { error: 'its curve is not of the shape Save as SVG writes (a move, ' +
      `${count} cubic pieces and a close)` };
  }
  const points = Array.from({ length: count }, (_, index) => {
    const [, b1, b2] = segments[(index + count - 1) % count];
    return b1.map((value, axis) => (2 * value - b2[axis]) / kScale);
  });
  const whole = points.every((point) => point.every(Number.isInteger));
  if (!whole || !Same(PathSegments(CurvePathData(points), count), segments)) {
    return { error: 'its curve\'s numbers do not give whole pixels that agree from one piece ' +
      'to the next: the file was changed after it was saved' };
  }
  const outside = points.findIndex(([x, y]) => x < 0 || y < 0 || x > limits[0] || y > limits[1]);
  if (outside >= 0) {
    return { error: `its point ${outside} (${points[outside].join(', ')}) lies outside the ` +
      `${limits[0] + 1} × ${limits[1] + 1} frame` };
  }
  return { points };
}

function Same(a, b) { return JSON.stringify(a) === JSON.stringify(b); }

// The namespace declaration is written too, and stands in a namespace of its own.
function WrittenAttribute(attribute) {
  if (attribute.name === 'xmlns') return attribute.value === kSvgNamespace;
  return attribute.namespaceURI === null && kWrittenAttributes.has(attribute.name);
}

// The first node of the document that Save as SVG would not have written, as a reason.
function UnwrittenNode(node) {
  for (const child of node.childNodes) {
    if (child.nodeType === child.PROCESSING_INSTRUCTION_NODE) {
      return `it holds the instruction <?${child.target}?>, which Save as SVG never writes`;
    }
    if (child.nodeType !== child.ELEMENT_NODE) continue;
    if (child.namespaceURI !== kSvgNamespace || !kWrittenElements.has(child.localName)) {
      return `it holds the element <${child.localName}>, which Save as SVG never writes`;
    }
    for (const attribute of child.attributes) {
      if (!WrittenAttribute(attribute)) {
        return `its element <${child.localName}> has the attribute ${attribute.name}, which ` +
          'Save as SVG never writes';
      }
    }
    const inside = UnwrittenNode(child);
    if (inside) return inside;
  }
  return null;
}

// An SVG file's text to the nine points, or a reason. parser: a DOMParser, whose document
// runs no script and loads nothing.
export function ReadCurveSvg(text, parser, count, limits) {
  // A document type is the only way to declare entities, which can expand a small file
  // into gigabytes inside the parser; a saved curve has none.
  if (/<!DOCTYPE|<!ENTITY/i.test(text)) {
    return { error: 'it declares a document type (<!DOCTYPE>), which Save as SVG never writes' };
  }
  const document = parser.parseFromString(text, 'image/svg+xml');
  if (document.getElementsByTagNameNS('*', 'parsererror').length > 0) {
    return { error: 'it is not well-formed XML' };
  }
  const root = document.documentElement;
  if (!root || root.namespaceURI !== kSvgNamespace || root.localName !== 'svg') {
    return { error: 'it is XML, but not an SVG drawing' };
  }
  const unwritten = UnwrittenNode(document);
  if (unwritten) return { error: unwritten };
  const path = [...document.getElementsByTagNameNS(kSvgNamespace, 'path')]
    .find((element) => element.id === 'curve');
  if (!path) return { error: 'it holds no path with the id curve, which Save as SVG writes' };
  return ReadCurvePathData(path.getAttribute('d') ?? '', count, limits);
}

// A file of this size as a reason not to read it, or null: the size is known before a byte
// is read, so a huge file is never read at all.
export function SizeRefusal(size) {
  if (size === 0) return { error: 'the file is empty' };
  if (size <= kCurveFileMaxBytes) return null;
  return { error: `it is ${size} bytes long, and a curve file is at most ` +
    `${kCurveFileMaxBytes} bytes (256 KiB)` };
}

// A file's bytes to the nine points, or a reason: an SVG drawing is read as above, any other
// text as the curve's text form by readText(text), which gives { points } or { error }.
export function ReadCurveFile(bytes, { parser, readText, count, limits }) {
  const refusedSize = SizeRefusal(bytes.length);
  if (refusedSize) return refusedSize;
  if (kPngSignature.every((byte, index) => bytes[index] === byte)) {
    return { error: 'it is a PNG picture, which holds pixels, not the curve: open the ' +
      'curve.svg that Save as SVG writes' };
  }
  let text;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return { error: 'it is not a text file: a curve is opened from the curve.svg that Save as ' +
      'SVG writes, or from a text file that holds its link' };
  }
  const start = text.replace(/^\ufeff/, '').trimStart();
  if (start.startsWith('<')) return ReadCurveSvg(start, parser, count, limits);
  return readText(text);
}
