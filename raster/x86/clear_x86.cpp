// ClearFrame for x86 builds; the WebAssembly build has raster/wasm/clear_wasm.cpp instead.
#include "raster/frame.h"

void ClearFrame() {
    // One straight fill. rep stosd lets the processor use its fast-string path, which
    // writes whole cache lines without reading them first; it also keeps the compiler
    // from turning the fill into a memset call, which the shipped programs cannot link.
    std::uint32_t* destination = frameBuffer.pixels;
    unsigned long count = kFramePixelCount;
    asm volatile("rep stosl" : "+D"(destination), "+c"(count) : "a"(kBackgroundColour) : "memory");
}
