// The x86 fills of every measuring program: with SSE2, which every x86 build may use, and
// the string store that the clear itself is.
#include <emmintrin.h>

#include <cstdint>

#include "bench/floor_fills.h"
#include "raster/frame.h"

namespace {

constexpr int kPixelsPerVector = 4;

inline __m128i BackgroundVector() { return _mm_set1_epi32(static_cast<int>(kBackgroundColour)); }

void FillRepStos() {
    std::uint32_t* destination = frameBuffer.pixels;
    unsigned long count = kFramePixelCount;
    asm volatile("rep stosl" : "+D"(destination), "+c"(count) : "a"(kBackgroundColour) : "memory");
}

void FillSse2Stores() {
    const __m128i value = BackgroundVector();
    __m128i* destination = reinterpret_cast<__m128i*>(frameBuffer.pixels);
    for (int i = 0; i < kFramePixelCount / kPixelsPerVector; ++i) {
        _mm_store_si128(destination + i, value);
    }
}

// Stores that bypass the caches; the fence makes them complete before the fill counts
// as done, as a reader of the frame would need.
void FillStreamingStores() {
    const __m128i value = BackgroundVector();
    __m128i* destination = reinterpret_cast<__m128i*>(frameBuffer.pixels);
    for (int i = 0; i < kFramePixelCount / kPixelsPerVector; ++i) {
        _mm_stream_si128(destination + i, value);
    }
    _mm_sfence();
}

void PrepareNothing() {}

}  // namespace

std::vector<Workload> FamilyFloorFills() {
    return {
        {"fill.rep_stosd", "rep stosd", PrepareNothing, FillRepStos, nullptr},
        {"fill.sse2_stores", "SSE2 store loop", PrepareNothing, FillSse2Stores, nullptr},
        {"fill.streaming_stores", "non-temporal store loop", PrepareNothing, FillStreamingStores,
         nullptr},
    };
}
