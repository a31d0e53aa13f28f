// FillSpan on its own, apart from DrawLine: the call-sequence tests replace DrawLine alone
// and still link this file.
#include "frame_notes.h"
#include "raster/frame.h"
#include "raster/line.h"

namespace {

inline void WriteRun(std::int32_t lo, std::uint32_t count, std::int32_t y) {
    std::uint32_t* run = frameBuffer.pixels + y * kFrameWidth + lo;
    const std::uint32_t colour = raster.DrawColour;
    NoteFrameRun(y, lo, lo + static_cast<std::int32_t>(count) - 1);
    for (std::uint32_t i = 0; i < count; ++i) run[i] = colour;
}

}  // namespace

void FillSpan(std::int32_t a, std::int32_t b, std::int32_t y) {
    const std::int32_t lo = a < b ? a : b;
    const std::int32_t hi = a < b ? b : a;
    // Unsigned, so that ends far apart cannot overflow.
    std::uint32_t count = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo);
    if (count == 0) count = 1;
    const bool inside = static_cast<std::uint32_t>(y) < kFrameHeight &&
                        static_cast<std::uint32_t>(lo) < kFrameWidth &&
                        count <= kFrameWidth - static_cast<std::uint32_t>(lo);
    if (!inside) return;
    WriteRun(lo, count, y);
}
