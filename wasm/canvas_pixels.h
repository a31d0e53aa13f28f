// What the page's canvas takes: the frame as RGBA bytes, fully opaque, in memory of the
// module that the page hands to putImageData without copying it first.
#pragma once
#include <cstdint>

#include "raster/frame.h"

// Blocks of 16 pixels, 64 bytes: four vectors, one cache line.
constexpr int kBlockPixels = 16;
constexpr int kBlockCount = kFramePixelCount / kBlockPixels;

struct CanvasPixels {
    alignas(64) std::uint32_t rgba[kFramePixelCount];
    // 1 where the block holds converted background and nothing else; only
    // ConvertFrameToCanvas writes either part. All 0 at the start: nothing known.
    std::uint8_t blockIsBackground[kBlockCount];
};

// Zero-initialised, like the frame, so it costs nothing in the module file.
extern CanvasPixels canvasPixels;

// canvasPixels from frameBuffer: red and blue swap places, and the pick id gives way to
// an opaque alpha.
void ConvertFrameToCanvas();
