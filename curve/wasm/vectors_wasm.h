// The evaluator's vectors with WebAssembly's 128-bit SIMD: 4 lanes in one vector, and 8
// lanes, which the compiler carries out as two 4-lane halves, each through the same
// operations, so the same bits as 8 lanes of AVX. f32x4 add, sub and mul round each result
// on its own to single precision, as SSE2 and AVX do.
#pragma once
#include <wasm_simd128.h>

#include "curve/lane_vectors.h"

template <>
struct Vectors<4> {
    using Vector = float __attribute__((vector_size(16), may_alias));
};

template <>
struct Vectors<8> {
    using Vector = float __attribute__((vector_size(32), may_alias));
};

// As cvtps2dq rounds under the default rounding mode. Every curve coordinate lies inside
// the frame, far from where the two would part.
inline v128_t RoundToPixels(Vectors<4>::Vector v) {
    return wasm_i32x4_trunc_sat_f32x4(wasm_f32x4_nearest(__builtin_bit_cast(v128_t, v)));
}

struct EightPixels {
    v128_t low;   // lanes 0 to 3
    v128_t high;  // lanes 4 to 7
};

inline EightPixels RoundToPixels(Vectors<8>::Vector v) {
    return {RoundToPixels(__builtin_shufflevector(v, v, 0, 1, 2, 3)),
            RoundToPixels(__builtin_shufflevector(v, v, 4, 5, 6, 7))};
}
