#include <cwchar>

#include "bench/floor_fills.h"
#include "raster/frame.h"

static_assert(sizeof(wchar_t) == sizeof(kBackgroundColour), "wmemset must fill 32-bit units");

void FillWmemset() {
    std::wmemset(reinterpret_cast<wchar_t*>(frameBuffer.pixels),
                 static_cast<wchar_t>(kBackgroundColour), kFramePixelCount);
}
