#include "tests/support/draw_line_recorder.h"

#include "raster/line.h"

std::vector<LineCall> recordedLines;

std::ostream& operator<<(std::ostream& out, const LineCall& call) {
    return out << "DrawLine(" << call.x0 << ", " << call.y0 << ", " << call.x1 << ", " << call.y1
               << ")";
}

void DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    recordedLines.push_back({x0, y0, x1, y1});
}
