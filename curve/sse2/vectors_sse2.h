// The evaluator's vectors with SSE2: 4 lanes in one 128-bit vector.
#pragma once
#include <emmintrin.h>

#include "curve/lane_vectors.h"

template <>
struct Vectors<4> {
    using Vector = __m128;
};

// The processor's default rounding mode, which nothing changes.
inline __m128i RoundToPixels(__m128 v) { return _mm_cvtps_epi32(v); }
