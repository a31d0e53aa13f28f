#include "wasm/canvas_pixels.h"

#include <wasm_simd128.h>

CanvasPixels canvasPixels;

void ConvertFrameToCanvas() {
    // A frame pixel 0xIIRRGGBB lies in memory as B, G, R, II; the canvas wants R, G, B, A.
    // One byte shuffle and one OR do four pixels.
    const v128_t opaque = wasm_i32x4_splat(static_cast<std::int32_t>(0xFF000000u));
    const std::uint32_t* from = frameBuffer.pixels;
    std::uint32_t* to = canvasPixels.rgba;
    for (int i = 0; i < kFramePixelCount; i += 4) {
        const v128_t bgri = wasm_v128_load(from + i);
        const v128_t rgb =
            wasm_i8x16_shuffle(bgri, bgri, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
        wasm_v128_store(to + i, wasm_v128_or(rgb, opaque));
    }
}
