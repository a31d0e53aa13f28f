// Stands in for raster/line.cpp (the library editor_lines) in the programs that check call
// sequences: every DrawLine call is recorded, in order, with its arguments, and nothing
// is drawn. FillSpan is still the core's own.
#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

struct LineCall {
    std::int32_t x0, y0, x1, y1;
    bool operator==(const LineCall& other) const {
        return x0 == other.x0 && y0 == other.y0 && x1 == other.x1 && y1 == other.y1;
    }
};

std::ostream& operator<<(std::ostream& out, const LineCall& call);

extern std::vector<LineCall> recordedLines;
