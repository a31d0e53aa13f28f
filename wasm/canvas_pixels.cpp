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

// One block of the canvas from the frame, and whether it is background now.
void ConvertBlock(int entry) {
    const int first = FirstPixelOfBlock(entry);
    const v128_t* from = reinterpret_cast<const v128_t*>(frameBuffer.pixels + first);
    v128_t* to = reinterpret_cast<v128_t*>(canvasPixels.rgba + first);
    const v128_t a = wasm_v128_load(from), b = wasm_v128_load(from + 1);
    const v128_t c = wasm_v128_load(from + 2), d = wasm_v128_load(from + 3);
    wasm_v128_store(to, ToCanvas(a));
    wasm_v128_store(to + 1, ToCanvas(b));
    wasm_v128_store(to + 2, ToCanvas(c));
    wasm_v128_store(to + 3, ToCanvas(d));
    const v128_t same =
        wasm_v128_and(wasm_v128_and(wasm_i32x4_eq(a, kBackground), wasm_i32x4_eq(b, kBackground)),
                      wasm_v128_and(wasm_i32x4_eq(c, kBackground), wasm_i32x4_eq(d, kBackground)));
    canvasPixels.blockIsBackground[entry] = wasm_i32x4_all_true(same) ? 1 : 0;
}

}  // namespace

// Most of a frame is background. The drawing routines note each block they write into
// (WriteFrameRun, raster/frame_writes.h, with raster/wasm/frame_notes.h), so a block needs
// converting only when it was written since the last conversion or when its canvas pixels
// are not background: a block that was background when last converted and has not been
// written since has at most been cleared, to background again. The copy that follows in
// the page reads the canvas pixels whole either way.
void ConvertFrameToCanvas() {
    // Sixteen blocks' entries at a time, sixteen rows of one column; most groups need
    // nothing.
    static_assert(kFrameHeight % 16 == 0, "a group lies within one column");
    const v128_t one = wasm_i8x16_splat(1);
    for (int group = 0; group < kFrameBlockCount; group += 16) {
        const v128_t written = wasm_v128_load(&frameBlockWritten[group]);
        const v128_t known = wasm_v128_load(&canvasPixels.blockIsBackground[group]);
        if (!wasm_v128_any_true(wasm_v128_or(written, wasm_v128_xor(known, one)))) continue;
        for (int entry = group; entry < group + 16; ++entry) {
            if (frameBlockWritten[entry] != 0 || canvasPixels.blockIsBackground[entry] == 0) {
                ConvertBlock(entry);
            }
        }
        wasm_v128_store(&frameBlockWritten[group], wasm_i8x16_splat(0));
    }
}
