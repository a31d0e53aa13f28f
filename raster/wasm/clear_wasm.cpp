// ClearFrame for the WebAssembly build; x86 builds have raster/x86/clear_x86.cpp instead.
#include <wasm_simd128.h>

#include "raster/frame.h"

void ClearFrame() {
    // Four pixels per 128-bit store. The modules have no C library, so the fill must stay
    // a loop of stores rather than become a memset call.
    const v128_t background = wasm_i32x4_splat(static_cast<std::int32_t>(kBackgroundColour));
    std::uint32_t* pixels = frameBuffer.pixels;
    for (int i = 0; i < kFramePixelCount; i += 4) wasm_v128_store(pixels + i, background);
}
