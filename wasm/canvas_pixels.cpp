#include "wasm/canvas_pixels.h"

#include <wasm_simd128.h>

CanvasPixels canvasPixels;

namespace {

const v128_t kBackground = wasm_i32x4_const_splat(static_cast<std::int32_t>(kBackgroundColour));
const v128_t kOpaque = wasm_i32x4_const_splat(static_cast<std::int32_t>(0xFF000000u));
// Black with the id of no point reads as opaque black on the canvas too, so a block of
// background is written as the frame's own value.
static_assert((kBackgroundColour & 0xFF) == ((kBackgroundColour >> 16) & 0xFF) &&
                  (kBackgroundColour >> 24) == 0xFF,
              "the background is the same pixel in the frame and on the canvas");

// A frame pixel 0xIIRRGGBB lies in memory as B, G, R, II; the canvas wants R, G, B, A.
inline v128_t ToCanvas(v128_t bgri) {
    const v128_t rgb =
        wasm_i8x16_shuffle(bgri, bgri, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    return wasm_v128_or(rgb, kOpaque);
}

// One block of the canvas from the frame.
void ConvertBlock(int entry) {
    const int first = FirstPixelOfBlock(entry);
    const v128_t* from = reinterpret_cast<const v128_t*>(frameBuffer.pixels + first);
    v128_t* to = reinterpret_cast<v128_t*>(canvasPixels.rgba + first);
    wasm_v128_store(to, ToCanvas(wasm_v128_load(from)));
    wasm_v128_store(to + 1, ToCanvas(wasm_v128_load(from + 1)));
    wasm_v128_store(to + 2, ToCanvas(wasm_v128_load(from + 2)));
    wasm_v128_store(to + 3, ToCanvas(wasm_v128_load(from + 3)));
}

// A block that held a drawing and has only been cleared since: background on the canvas,
// without reading the frame.
void ClearBlock(int entry) {
    v128_t* to = reinterpret_cast<v128_t*>(canvasPixels.rgba + FirstPixelOfBlock(entry));
    wasm_v128_store(to, kBackground);
    wasm_v128_store(to + 1, kBackground);
    wasm_v128_store(to + 2, kBackground);
    wasm_v128_store(to + 3, kBackground);
}

// Sixteen entries of 0 or 1 as bits, the first entry in bit 0.
inline std::uint32_t EntryBits(v128_t entries) {
    return wasm_i8x16_bitmask(wasm_i8x16_shl(entries, 7));
}

}  // namespace

// Most of a frame is background. The drawing routines note each block they write into
// (WriteFrameRun, raster/frame_writes.h, with raster/wasm/frame_notes_wasm.h), and every frame
// is drawn from a full clear, so after RenderScene a block that was not noted since the
// last conversion is background in the frame. A block is converted when it was written;
// one that was not is cleared on the canvas unless it is known to be background there, and
// left alone otherwise. A block converted is taken to hold a drawing from then on, without
// a look at its pixels: were it background after all, the cost is one needless clear. The
// copy that follows reads the canvas pixels whole either way.
void ConvertFrameToCanvas() {
    // Most groups need nothing. The set bits of a group are walked rather than each entry
    // tested, a branch that no predictor gets right on a line's scattered blocks.
    for (int group = 0; group < kBlockGroupCount; ++group) {
        std::uint8_t* const notes = &frameBlockWritten[group * kGroupBlocks];
        const std::uint32_t written = EntryBits(wasm_v128_load(notes));
        const std::uint32_t drawnOnCanvas = ~canvasPixels.backgroundBlocks[group] & 0xFFFFu;
        if ((written | drawnOnCanvas) == 0) continue;
        wasm_v128_store(notes, wasm_i8x16_splat(0));
        canvasPixels.backgroundBlocks[group] = static_cast<std::uint16_t>(~written);
        const int firstEntry = group * kGroupBlocks;
        for (std::uint32_t bits = written; bits != 0; bits &= bits - 1) {
            ConvertBlock(firstEntry + __builtin_ctz(bits));
        }
        for (std::uint32_t bits = drawnOnCanvas & ~written; bits != 0; bits &= bits - 1) {
            ClearBlock(firstEntry + __builtin_ctz(bits));
        }
    }
}
