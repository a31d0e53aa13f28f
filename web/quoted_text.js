// Text that someone typed or pasted, as a sentence of the page can show it.

// How much of it a sentence quotes, in characters.
export const kQuotedLength = 40;

// Between quotation marks, cut with an ellipsis where long, and with control characters
// (C0, DEL and C1) replaced: as written otherwise, never as markup. An empty text is for
// the caller to put in words.
export function QuotedText(text) {
  // The control characters are what the expression is for.
  // eslint-disable-next-line no-control-regex
  return `“${ShortText(text).replace(/[\u0000-\u001f\u007f-\u009f]/g, '\ufffd')}”`;
}

// The text as written, cut with an ellipsis where long: for a number that the page quotes
// without quotation marks, which its own conversion would misquote (400 nines are
// Infinity, 9007199254740993 is 9007199254740992 as a number).
export function ShortText(text) {
  const characters = Array.from(text);
  return characters.length > kQuotedLength ?
    `${characters.slice(0, kQuotedLength).join('')}…` : text;
}
