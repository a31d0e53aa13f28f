// What the page's canvas takes: the frame as RGBA bytes, fully opaque, in memory of the
// module that the page hands to putImageData without copying it first.
#pragma once
#include <cstdint>

#include "raster/frame.h"
#include "raster/wasm/frame_notes_wasm.h"

struct CanvasPixels {
    alignas(64) std::uint32_t rgba[kFramePixelCount];
    // 1 where the block holds converted background and nothing else, in the order of
    // frameBlockWritten; only ConvertFrameToCanvas writes either part. All 0 at the start:
    // nothing known.
    std::uint8_t blockIsBackground[kFrameBlockCount];
};

// Zero-initialised, like the frame, so it costs nothing in the module file.
extern CanvasPixels canvasPixels;

// canvasPixels from frameBuffer: red and blue swap places, and the pick id gives way to
// an opaque alpha. Called after RenderScene, whose clear it relies on.
void ConvertFrameToCanvas();
