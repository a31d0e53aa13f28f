// What the page's canvas takes: the frame as RGBA bytes, fully opaque, in memory of the
// module that the page hands to putImageData without copying it first.
#pragma once
#include <cstdint>

#include "raster/frame.h"
#include "raster/wasm/frame_notes_wasm.h"

// The conversion takes the blocks' notes sixteen at a time: a group, sixteen rows of one
// column, in the order of frameBlockWritten.
constexpr int kGroupBlocks = 16;
constexpr int kBlockGroupCount = kFrameBlockCount / kGroupBlocks;
static_assert(kFrameHeight % kGroupBlocks == 0, "a group lies within one column");

struct CanvasPixels {
    alignas(64) std::uint32_t rgba[kFramePixelCount];
    // Bit i of a group's entry set where its block i is background on the canvas; only
    // ConvertFrameToCanvas writes either part. All 0 at the start: nothing known.
    std::uint16_t backgroundBlocks[kBlockGroupCount];
};

// Zero-initialised, like the frame, so it costs nothing in the module file.
extern CanvasPixels canvasPixels;

// canvasPixels from frameBuffer: red and blue swap places, and the pick id gives way to
// an opaque alpha. Called after RenderScene, whose clear it relies on.
void ConvertFrameToCanvas();
