// What the page's canvas takes: the frame as RGBA bytes, fully opaque, in memory of the
// module that the page hands to putImageData without copying it first.
#pragma once
#include <cstdint>

#include "raster/frame.h"

struct CanvasPixels {
    alignas(16) std::uint32_t rgba[kFramePixelCount];
};

// Zero-initialised, like the frame, so it costs nothing in the module file.
extern CanvasPixels canvasPixels;

// canvasPixels from frameBuffer: red and blue swap places, and the pick id gives way to
// an opaque alpha.
void ConvertFrameToCanvas();
