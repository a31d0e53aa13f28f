#include <algorithm>

#include "bench/floor_fills.h"
#include "raster/frame.h"

void FillStdFill() {
    std::fill(frameBuffer.pixels, frameBuffer.pixels + kFramePixelCount, kBackgroundColour);
}
