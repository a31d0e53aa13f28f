// FillSpan on its own, apart from DrawLine: the call-sequence tests replace DrawLine alone
// and still link this file.
#include "raster/frame.h"
#include "raster/frame_writes.h"
#include "raster/line.h"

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
    WriteFrameRun(y, lo, lo + static_cast<std::int32_t>(count), raster.DrawColour);
}
