// What the page's canvas takes: the frame as RGBA bytes, fully opaque, in memory of the
// module that the page hands to putImageData without copying it first, and the rectangles
// of it to copy: what was written since the page last put it there.
#pragma once
#include <cstdint>

#include "raster/frame.h"
#include "raster/wasm/frame_notes_wasm.h"

// The conversion takes the blocks' notes sixteen at a time: a group, sixteen rows of one
// column, in the order of frameBlockWritten. A group is thus a tile of 16 x 16 pixels, the
// unit in which the writes are reported.
constexpr int kGroupBlocks = 16;
constexpr int kBlockGroupCount = kFrameBlockCount / kGroupBlocks;
constexpr int kGroupBands = kFrameHeight / kGroupBlocks;
static_assert(kFrameHeight % kGroupBlocks == 0, "a group lies within one column");
static_assert(kGroupBlocks == kFrameBlockPixels, "a group is a square tile");

// One band of tiles across the frame gives at most one rectangle per two columns of
// tiles (a gap lies between two runs), and the bands' rectangles only merge.
constexpr int kMaxChangedRects = kGroupBands * ((kBlockColumns + 1) / 2);

// x, y, width and height in canvas pixels, as putImageData's dirty rectangle takes them.
struct CanvasRect {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

struct CanvasPixels {
    alignas(64) std::uint32_t rgba[kFramePixelCount];
    // Bit i of a group's entry set where its block i is background on the canvas; only
    // ConvertFrameToCanvas writes either part. All 0 at the start: nothing known.
    std::uint16_t backgroundBlocks[kBlockGroupCount];
    // Per group, 1 where the last conversion wrote into its tile.
    std::uint8_t writtenTiles[kBlockGroupCount];
    // The tiles that the last conversion wrote, as rectangles that do not overlap; none
    // where it changed no canvas pixel.
    CanvasRect changedRects[kMaxChangedRects];
    std::int32_t changedRectCount;
};

// Zero-initialised, like the frame, so it costs nothing in the module file.
extern CanvasPixels canvasPixels;

// canvasPixels from frameBuffer: red and blue swap places, and the pick id gives way to
// an opaque alpha; then changedRects names every tile that this wrote, or none where the
// frame equals the one converted before. Called after RenderScene, whose
// clear it relies on.
void ConvertFrameToCanvas();

// One store into each canvas line that the next ConvertFrameToCanvas writes, for the
// benchmark that holds the conversion against it (bench/web/page_pass.py).
void StoreConvertedLines();
