#include "raster/frame.h"

RasterState raster = kInitialRasterState;

void ClearFrame() {
    // One straight fill. rep stosd lets the processor use its fast-string path, which
    // writes whole cache lines without reading them first; it also keeps the compiler
    // from turning the fill into a memset call, which the shipped programs cannot link.
    std::uint32_t* destination = frameBuffer.pixels;
    unsigned long count = kFramePixelCount;
    asm volatile("rep stosl" : "+D"(destination), "+c"(count) : "a"(kBackgroundColour) : "memory");
}

PickId PickAt(std::uint32_t position) {
    const std::uint32_t x = position & 0xFFFF;
    const std::uint32_t y = position >> 16;
    if (x >= kFrameWidth || y >= kFrameHeight) return kNoPick;
    return static_cast<PickId>(frameBuffer.pixels[y * kFrameWidth + x] >> 24);
}
