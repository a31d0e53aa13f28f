#include "bench/avx/floor_fills_avx.h"

#include <immintrin.h>

#include "raster/frame.h"

void FillAvxStores() {
    constexpr int kPixelsPerVector = 8;
    const __m256i value = _mm256_set1_epi32(static_cast<int>(kBackgroundColour));
    __m256i* destination = reinterpret_cast<__m256i*>(frameBuffer.pixels);
    for (int i = 0; i < kFramePixelCount / kPixelsPerVector; ++i) {
        _mm256_store_si256(destination + i, value);
    }
}
