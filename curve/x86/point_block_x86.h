// LoadConsecutivePoints for x86 builds, included by curve/scene.cpp alone; the
// WebAssembly build's curve/wasm/point_block_wasm.h stands in its place. A header, so that
// the load is compiled into the scene pass, inline, as one routine with it.
#pragma once
#include <emmintrin.h>

#include "curve/curve_state.h"

namespace {

// Four consecutive points are eight 16-bit values: one load, one widening, one conversion.
void LoadConsecutivePoints(int first) {
    const __m128i packed =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(&curve.controlPoints[first]));
    // Each 16-bit value into the top half of a 32-bit lane, then an arithmetic shift
    // back down: a sign extension with SSE2 alone.
    const __m128i low = _mm_srai_epi32(_mm_unpacklo_epi16(packed, packed), 16);
    const __m128i high = _mm_srai_epi32(_mm_unpackhi_epi16(packed, packed), 16);
    float* points = &curve.segmentPoints.p[0].x;
    _mm_store_ps(points, _mm_cvtepi32_ps(low));
    _mm_store_ps(points + 4, _mm_cvtepi32_ps(high));
}

}  // namespace
