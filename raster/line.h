// Horizontal runs and lines in DrawColour. Integer arithmetic only: lines walk x in
// 16.16 fixed point with one division per line and hand one run per row to the span fill.
// FillSpan lives in span.cpp and DrawLine in line.cpp, so that the call-sequence tests
// can replace DrawLine alone.
#pragma once
#include <cstdint>

// Columns min(a, b) to max(a, b) - 1 of row y, or the one pixel (a, y) when a == b.
// A span that would leave the frame is dropped whole, so nothing outside the frame
// buffer is written and no run wraps into the next row.
void FillSpan(std::int32_t a, std::int32_t b, std::int32_t y);

// The same pixels whichever end comes first. A line with an end outside the frame
// is dropped whole.
void DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
