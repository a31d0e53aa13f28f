#include "wasm/canvas_pixels.h"

#include <wasm_simd128.h>

CanvasPixels canvasPixels;

namespace {

const v128_t kBackground = wasm_i32x4_const_splat(static_cast<std::int32_t>(kBackgroundColour));
const v128_t kOpaque = wasm_i32x4_const_splat(static_cast<std::int32_t>(0xFF000000u));

// A frame pixel 0xIIRRGGBB lies in memory as B, G, R, II; the canvas wants R, G, B, A.
inline v128_t ToCanvas(v128_t bgri) {
    const v128_t rgb =
        wasm_i8x16_shuffle(bgri, bgri, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    return wasm_v128_or(rgb, kOpaque);
}

}  // namespace

// Most of a frame is background, which does not change from pass to pass, so a block
// that was background when last converted and still is needs no writing: the frame is
// read whole, and only the blocks drawn in this pass or the last are written. The copy
// that follows in the page reads the canvas pixels whole either way.
void ConvertFrameToCanvas() {
    const v128_t* from = reinterpret_cast<const v128_t*>(frameBuffer.pixels);
    v128_t* to = reinterpret_cast<v128_t*>(canvasPixels.rgba);
    for (int block = 0; block < kBlockCount; ++block, from += 4, to += 4) {
        const v128_t a = wasm_v128_load(from), b = wasm_v128_load(from + 1);
        const v128_t c = wasm_v128_load(from + 2), d = wasm_v128_load(from + 3);
        const v128_t same = wasm_v128_and(
            wasm_v128_and(wasm_i32x4_eq(a, kBackground), wasm_i32x4_eq(b, kBackground)),
            wasm_v128_and(wasm_i32x4_eq(c, kBackground), wasm_i32x4_eq(d, kBackground)));
        const std::uint8_t isBackground = wasm_i32x4_all_true(same) ? 1 : 0;
        if (isBackground && canvasPixels.blockIsBackground[block]) continue;
        wasm_v128_store(to, ToCanvas(a));
        wasm_v128_store(to + 1, ToCanvas(b));
        wasm_v128_store(to + 2, ToCanvas(c));
        wasm_v128_store(to + 3, ToCanvas(d));
        canvasPixels.blockIsBackground[block] = isBackground;
    }
}
