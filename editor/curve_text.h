// The curve as text, the one form that every shell reads and writes: the page's address
// fragment, what the programs put on the clipboard and take from it.
//
//   points=x0,y0;x1,y1;x2,y2;x3,y3;x4,y4;x5,y5;x6,y6;x7,y7;x8,y8
//
// one pair of decimal integers in frame pixels for each control point, in their order.
// Anyone can type or paste such a text, so reading one gives either the nine points or what
// was refused and where, in the input's own bytes, so that each shell can word it and
// quote the refused text as it was written.
//
// The reading, in order:
// 1. White space (ASCII space, tab, line feed, vertical tab, form feed, carriage return)
//    before and after the text is left out: a copy often brings a newline or spaces.
// 2. The curve's text is what follows a leading #, or the fragment of a link (a text that
//    starts with a scheme and ://, such as the page's own link with ?lanes=4 or anything
//    else before the #), or else the whole text.
// 3. That text is at most kCurveTextMaxLength bytes. The input is bytes; in a browser's
//    address the fragment is ASCII, percent-encoded, so its bytes are its characters.
// 4. Percent-codes are decoded as a URI component is: a % code that stands for no
//    character (not two hex digits, or not one whole UTF-8 character) refuses the text.
// 5. The decoded text is split at &: every part must be points=..., and only one may be.
// 6. Its value is split at ;: every pair must be two whole numbers x,y, each ASCII digits
//    with an optional minus, and there must be nine pairs.
// 7. Each point is brought into the frame as a drag brings a pointer position
//    (ClampIntoFrame); which points were moved is kept.
#pragma once
#include <cstdint>

#include "editor/history.h"

// The text after #, in bytes: far more than nine pairs of any sensible numbers take, and
// little enough that a pasted page of junk is turned away before it is decoded.
constexpr std::uint32_t kCurveTextMaxLength = 2000;
// The most that a shell hands over; a longer input is refused whole (kTooLong), unread.
// Room for a link and white space around the longest curve text.
constexpr std::uint32_t kCurveTextMaxInput = 4096;
// The longest text that WriteCurveText writes: nine pairs of 16-bit numbers.
constexpr std::uint32_t kCurveTextMaxWritten = 7 + kControlPointCount * 13 + 8;

enum class CurveTextCode : std::uint8_t {
    kRead,              // the nine points
    kTooLong,           // refused is the curve's text (the whole input beyond kCurveTextMaxInput)
    kBrokenPercent,     // refused is the % code, from the first code of its character
    kLinkWithoutCurve,  // a link with no #: refused is the whole link
    kOtherPart,         // index: the &-part that is not points=; refused is that part
    kPointsTwice,       // index: the &-part that gives points= again; refused is that part
    kNoPoints,          // points= holds nothing; refused is its part
    kNotTwoNumbers,     // index: the pair that is not x,y; refused is that pair
    kWrongCount,        // index: how many pairs, all of them x,y; refused is the value
};

struct TextRange {
    std::uint32_t begin;  // byte offsets into the input, end excluded
    std::uint32_t end;
};

struct CurveTextRead {
    CurveTextCode code;
    std::uint32_t index;
    TextRange refused;
    // The curve's text after step 2, whatever the answer; empty when the input was too
    // long to look at.
    TextRange fragment;
    // Where the code is kRead: the points, in the frame; each point as written, each
    // number held at +-(2^31 - 1) where it is larger; the pair's bytes in the input; bit i
    // set where point i was moved into the frame.
    PointSet points;
    std::int32_t writtenX[kControlPointCount];
    std::int32_t writtenY[kControlPointCount];
    TextRange pairs[kControlPointCount];
    std::uint32_t clamped;
};

// Reads length bytes of text into result; result's point fields are set only for kRead.
void ReadCurveText(const char* text, std::uint32_t length, CurveTextRead& result);

// Writes the points' text into out and gives its length, or 0 where out is shorter than
// kCurveTextMaxWritten. No terminating zero.
std::uint32_t WriteCurveText(const PointSet& points, char* out, std::uint32_t capacity);
