#include "tests/fuzz/frame_model.h"

#include <algorithm>
#include <cstring>

#include "support/vocabulary.h"
#include "tests/fuzz/trace.h"

namespace {

alignas(64) std::uint32_t modelPixels[kFramePixelCount];

// Columns lo to end - 1 of row y, where end is hi, or lo + 1 where the two ends meet; none
// at all where that run would leave the row. Wide enough that no sum of two 32-bit
// arguments wraps.
void PutRun(std::int64_t a, std::int64_t b, std::int64_t y, std::uint32_t colour) {
    const std::int64_t lo = std::min(a, b);
    const std::int64_t end = std::max(std::max(a, b), lo + 1);
    if (y < 0 || y >= kFrameHeight || lo < 0 || end > kFrameWidth) return;
    std::fill(modelPixels + y * kFrameWidth + lo, modelPixels + y * kFrameWidth + end, colour);
}

}  // namespace

void TakeFrameIntoModel() { std::memcpy(modelPixels, frameBuffer.pixels, sizeof modelPixels); }

void ModelFillSpan(std::int32_t a, std::int32_t b, std::int32_t y, std::uint32_t colour) {
    PutRun(a, b, y, colour);
}

// Nothing where an end lies outside the frame; one row's span where both lie in one row;
// otherwise, counting k from 0 in each row from the upper end's to the lower end's, the run
// between the columns of start + k * step and start + (k + 1) * step in 16.16, where start
// is the upper end's x plus just under half a column and step shares the extent in x out
// over the rows, both ends' included, truncated toward zero.
void ModelDrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                   std::uint32_t colour) {
    if (!InsideFrame(x0, y0) || !InsideFrame(x1, y1)) return;
    if (y0 == y1) {
        PutRun(x0, x1, y0, colour);
        return;
    }
    const bool firstIsUpper = y0 < y1;
    const std::int64_t upperX = firstIsUpper ? x0 : x1, upperY = firstIsUpper ? y0 : y1;
    const std::int64_t lowerX = firstIsUpper ? x1 : x0, lowerY = firstIsUpper ? y1 : y0;
    const std::int64_t rows = lowerY - upperY + 1;
    const std::int64_t step = (lowerX - upperX) * 65536 / rows;
    const std::int64_t start = upperX * 65536 + 0x7FFF;
    // Every position lies between the two ends' columns, so none is negative and the
    // division by 65536 is the column.
    for (std::int64_t k = 0; k < rows; ++k) {
        PutRun((start + k * step) / 65536, (start + (k + 1) * step) / 65536, upperY + k, colour);
    }
}

void ModelDrawMarker(ControlPoint point, std::uint8_t index) {
    const Box square = MarkerSquare(point);
    const std::uint32_t value = static_cast<std::uint32_t>(index) << 24 | kMarkerColour;
    for (int y = square.top; y <= square.bottom; ++y)
        PutRun(square.left, square.right + 1, y, value);
}

void CheckFrameAgainstModel(const char* what) {
    if (std::memcmp(modelPixels, frameBuffer.pixels, sizeof modelPixels) == 0) return;
    int first = -1, count = 0;
    for (int i = 0; i < kFramePixelCount; ++i) {
        if (modelPixels[i] == frameBuffer.pixels[i]) continue;
        if (first < 0) first = i;
        ++count;
    }
    Fail("%s: pixel (%d, %d) is 0x%08X where it must be 0x%08X, and %d pixels differ in all", what,
         first % kFrameWidth, first / kFrameWidth, frameBuffer.pixels[first], modelPixels[first],
         count);
}
