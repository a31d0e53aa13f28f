#include "raster/frame.h"

RasterState raster = kInitialRasterState;

PickId PickAt(std::uint32_t position) {
    const std::uint32_t x = position & 0xFFFF;
    const std::uint32_t y = position >> 16;
    if (x >= kFrameWidth || y >= kFrameHeight) return kNoPick;
    return static_cast<PickId>(frameBuffer.pixels[y * kFrameWidth + x] >> 24);
}
