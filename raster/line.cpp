// Tests of call sequences link tests/support/draw_line_recorder.cpp in place of this file.
#include "raster/line.h"

#include "raster/frame.h"
#include "raster/frame_writes.h"

namespace {

constexpr std::int32_t kFixedOne = 1 << 16;
// Just under half a column, so that a run starts at the column nearest the line.
constexpr std::int32_t kFixedAlmostHalf = 0x7FFF;

// The column of a 16.16 value: its upper half read as unsigned.
inline std::int32_t ColumnOf(std::int32_t fixed) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(fixed) >> 16);
}

inline bool InsideFrame(std::int32_t x, std::int32_t y) {
    return static_cast<std::uint32_t>(x) < kFrameWidth &&
           static_cast<std::uint32_t>(y) < kFrameHeight;
}

// One run per row from ys to yb. The sign of step is the same on every row, so which
// of acc and next is the run's left end is settled before the loop, not once per row.
template <bool kRunsRight>
void WalkRows(std::int32_t acc, std::int32_t step, std::int32_t ys, std::int32_t yb) {
    const std::uint32_t colour = raster.DrawColour;
    for (std::int32_t y = ys; y <= yb; ++y) {
        const std::int32_t next = acc + step;
        const std::int32_t lo = ColumnOf(kRunsRight ? acc : next);
        const std::int32_t hi = ColumnOf(kRunsRight ? next : acc);
        // Columns lo to hi - 1, and lo alone when the two meet.
        WriteFrameRun(y, lo, hi, colour);
        acc = next;
    }
}

}  // namespace

void DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    // With both ends inside the frame no intermediate value below can overflow.
    if (!InsideFrame(x0, y0) || !InsideFrame(x1, y1)) return;
    if (y0 == y1) {
        FillSpan(x0, x1, y0);
        return;
    }
    const bool firstIsUpper = y0 < y1;
    const std::int32_t xs = firstIsUpper ? x0 : x1;
    const std::int32_t ys = firstIsUpper ? y0 : y1;
    const std::int32_t xb = firstIsUpper ? x1 : x0;
    const std::int32_t yb = firstIsUpper ? y1 : y0;

    // The divisor counts rows, both ends included, so the horizontal extent is shared
    // out over one row more than the distance: the runs stop short of the far end.
    const std::int32_t rows = yb - ys + 1;
    const std::int32_t step = (xb - xs) * kFixedOne / rows;
    const std::int32_t acc = xs * kFixedOne + kFixedAlmostHalf;
    if (step >= 0) {
        WalkRows<true>(acc, step, ys, yb);
    } else {
        WalkRows<false>(acc, step, ys, yb);
    }
}
