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

// Whether any of a block's four vectors differ: the canvas pixels compared before they
// are stored, in the cache lines the store brings in anyway.
inline bool Differ(const v128_t* was, v128_t a, v128_t b, v128_t c, v128_t d) {
    const v128_t differ01 = wasm_v128_or(wasm_v128_xor(wasm_v128_load(was), a),
                                         wasm_v128_xor(wasm_v128_load(was + 1), b));
    const v128_t differ23 = wasm_v128_or(wasm_v128_xor(wasm_v128_load(was + 2), c),
                                         wasm_v128_xor(wasm_v128_load(was + 3), d));
    return wasm_v128_any_true(wasm_v128_or(differ01, differ23));
}

inline void StoreBlock(v128_t* to, v128_t a, v128_t b, v128_t c, v128_t d) {
    wasm_v128_store(to, a);
    wasm_v128_store(to + 1, b);
    wasm_v128_store(to + 2, c);
    wasm_v128_store(to + 3, d);
}

// One block of the canvas from the frame; with kCompare, true where that changed a canvas
// pixel.
template <bool kCompare>
bool ConvertBlock(int entry) {
    const int first = FirstPixelOfBlock(entry);
    const v128_t* from = reinterpret_cast<const v128_t*>(frameBuffer.pixels + first);
    v128_t* to = reinterpret_cast<v128_t*>(canvasPixels.rgba + first);
    const v128_t a = ToCanvas(wasm_v128_load(from));
    const v128_t b = ToCanvas(wasm_v128_load(from + 1));
    const v128_t c = ToCanvas(wasm_v128_load(from + 2));
    const v128_t d = ToCanvas(wasm_v128_load(from + 3));
    const bool changed = kCompare && Differ(to, a, b, c, d);
    StoreBlock(to, a, b, c, d);
    return changed;
}

// A block that held a drawing and has only been cleared since: background on the canvas,
// without reading the frame; with kCompare, true where that changed a canvas pixel.
template <bool kCompare>
bool ClearBlock(int entry) {
    v128_t* to = reinterpret_cast<v128_t*>(canvasPixels.rgba + FirstPixelOfBlock(entry));
    const bool changed = kCompare && Differ(to, kBackground, kBackground, kBackground, kBackground);
    StoreBlock(to, kBackground, kBackground, kBackground, kBackground);
    return changed;
}

// Sixteen entries of 0 or 1 as bits, the first entry in bit 0.
inline std::uint32_t EntryBits(v128_t entries) {
    return wasm_i8x16_bitmask(wasm_i8x16_shl(entries, 7));
}

// Runs of written tiles in one band that lie at most this many unchanged tiles apart are
// one rectangle: the page copies a rectangle a call, and a call costs more than the
// short gap's pixels.
constexpr int kJoinedGap = 2;

// The rectangles that reach down to the bottom of a band, in order of x, as indices into
// changedRects: those of the band above, which a run below may grow, and this band's.
struct ReachingRects {
    std::int32_t above[kBlockColumns];
    std::int32_t aboveCount;
    std::int32_t aboveNext;  // the first of above that may still cover a run's columns
    std::int32_t here[kBlockColumns];
    std::int32_t hereCount;
};

// Tile columns first to last - 1 of a band: the rectangle above grows where it covers the
// same columns down to this band, else a new one starts.
void AddWrittenRun(int band, int first, int last, ReachingRects& reaching) {
    const CanvasRect run = {first * kFrameBlockPixels, band * kGroupBlocks,
                            (last - first) * kFrameBlockPixels, kGroupBlocks};
    CanvasRect* const rects = canvasPixels.changedRects;
    while (reaching.aboveNext < reaching.aboveCount &&
           rects[reaching.above[reaching.aboveNext]].x < run.x) {
        ++reaching.aboveNext;
    }
    std::int32_t index = canvasPixels.changedRectCount;
    if (reaching.aboveNext < reaching.aboveCount) {
        CanvasRect& above = rects[reaching.above[reaching.aboveNext]];
        if (above.x == run.x && above.width == run.width) {
            above.height += kGroupBlocks;
            index = reaching.above[reaching.aboveNext];
        }
    }
    if (index == canvasPixels.changedRectCount) rects[canvasPixels.changedRectCount++] = run;
    reaching.here[reaching.hereCount++] = index;
}

// changedRects from writtenTiles, band by band from the top: in each band the runs of
// written tiles, each joined to the rectangle above it where that has the same columns.
void CollectWrittenRects() {
    ReachingRects reaching;
    reaching.aboveCount = 0;
    for (int band = 0; band < kGroupBands; ++band) {
        reaching.aboveNext = 0;
        reaching.hereCount = 0;
        int runFirst = -1;
        int runLast = 0;
        for (int column = 0; column < kBlockColumns; ++column) {
            if (canvasPixels.writtenTiles[column * kGroupBands + band] == 0) continue;
            if (runFirst >= 0 && column - runLast > kJoinedGap) {
                AddWrittenRun(band, runFirst, runLast, reaching);
                runFirst = -1;
            }
            if (runFirst < 0) runFirst = column;
            runLast = column + 1;
        }
        if (runFirst >= 0) AddWrittenRun(band, runFirst, runLast, reaching);
        for (int i = 0; i < reaching.hereCount; ++i) reaching.above[i] = reaching.here[i];
        reaching.aboveCount = reaching.hereCount;
    }
}

}  // namespace

// Most of a frame is background. The drawing routines note each block they write into
// (WriteFrameRun, raster/frame_writes.h, with raster/wasm/frame_notes_wasm.h), and every frame
// is drawn from a full clear, so after RenderScene a block that was not noted since the
// last conversion is background in the frame. A block is converted when it was written;
// one that was not is cleared on the canvas unless it is known to be background there, and
// left alone otherwise. A block converted is taken to hold a drawing from then on, without
// a look at its pixels: were it background after all, the cost is one needless clear.
// Blocks' canvas pixels are compared as they are stored until one has changed: then every
// tile written is reported for the copy, and where none has, none is, since the canvas
// shows that frame already.
void ConvertFrameToCanvas() {
    // Once one block has changed, the others need no comparison: every tile written is
    // then reported. Where none has, the frame shown is the one converted before.
    bool changed = false;
    // Most groups need nothing. The set bits of a group are walked rather than each entry
    // tested, a branch that no predictor gets right on a line's scattered blocks.
    for (int group = 0; group < kBlockGroupCount; ++group) {
        std::uint8_t* const notes = &frameBlockWritten[group * kGroupBlocks];
        const std::uint32_t written = EntryBits(wasm_v128_load(notes));
        const std::uint32_t drawnOnCanvas = ~canvasPixels.backgroundBlocks[group] & 0xFFFFu;
        canvasPixels.writtenTiles[group] = (written | drawnOnCanvas) != 0 ? 1 : 0;
        if ((written | drawnOnCanvas) == 0) continue;
        wasm_v128_store(notes, wasm_i8x16_splat(0));
        canvasPixels.backgroundBlocks[group] = static_cast<std::uint16_t>(~written);
        const int firstEntry = group * kGroupBlocks;
        std::uint32_t toConvert = written;
        std::uint32_t toClear = drawnOnCanvas & ~written;
        for (; toConvert != 0 && !changed; toConvert &= toConvert - 1) {
            changed = ConvertBlock<true>(firstEntry + __builtin_ctz(toConvert));
        }
        for (; toClear != 0 && !changed; toClear &= toClear - 1) {
            changed = ClearBlock<true>(firstEntry + __builtin_ctz(toClear));
        }
        for (; toConvert != 0; toConvert &= toConvert - 1) {
            ConvertBlock<false>(firstEntry + __builtin_ctz(toConvert));
        }
        for (; toClear != 0; toClear &= toClear - 1) {
            ClearBlock<false>(firstEntry + __builtin_ctz(toClear));
        }
    }
    canvasPixels.changedRectCount = 0;
    if (changed) CollectWrittenRects();
}

// The conversion's memory floor, for the benchmark: one 16-byte store into each canvas line
// that the next conversion writes, found as it finds them, and nothing more. It leaves the
// notes as they are and the canvas pixels wrong, so it runs only in a module instance whose
// canvas no page shows.
void StoreConvertedLines() {
    for (int group = 0; group < kBlockGroupCount; ++group) {
        const std::uint32_t written =
            EntryBits(wasm_v128_load(&frameBlockWritten[group * kGroupBlocks]));
        const std::uint32_t lines = written | (~canvasPixels.backgroundBlocks[group] & 0xFFFFu);
        const int firstEntry = group * kGroupBlocks;
        for (std::uint32_t bits = lines; bits != 0; bits &= bits - 1) {
            wasm_v128_store(canvasPixels.rgba + FirstPixelOfBlock(firstEntry + __builtin_ctz(bits)),
                            kBackground);
        }
    }
}
