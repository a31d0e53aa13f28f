// LoadConsecutivePoints for the WebAssembly build, included by curve/scene.cpp alone; x86
// builds have curve/x86/point_block_x86.h in its place.
#pragma once
#include <wasm_simd128.h>

#include "curve/curve_state.h"

namespace {

// Four consecutive points are eight 16-bit values: one load, one widening, one conversion.
void LoadConsecutivePoints(int first) {
    const v128_t packed = wasm_v128_load(&curve.controlPoints[first]);
    float* points = &curve.segmentPoints.p[0].x;
    wasm_v128_store(points, wasm_f32x4_convert_i32x4(wasm_i32x4_extend_low_i16x8(packed)));
    wasm_v128_store(points + 4, wasm_f32x4_convert_i32x4(wasm_i32x4_extend_high_i16x8(packed)));
}

}  // namespace
