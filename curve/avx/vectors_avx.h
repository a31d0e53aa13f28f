// The evaluator's vectors with AVX: 8 lanes in one 256-bit vector. Only the 8-lane variant's
// evaluator file includes it, and only that file is built with AVX.
#pragma once
#include <immintrin.h>

#include "curve/lane_vectors.h"

template <>
struct Vectors<8> {
    using Vector = __m256;
};

// The processor's default rounding mode, which nothing changes.
inline __m256i RoundToPixels(__m256 v) { return _mm256_cvtps_epi32(v); }
