// The 4-lane evaluator for WebAssembly: 128-bit SIMD, twenty batches per segment, the
// same operations in the same order as curve/segment_sse2.cpp, so the same bits. f32x4
// add, sub and mul round each result on its own to single precision, as SSE2 does.
#include <wasm_simd128.h>

#include "curve/curve_state.h"
#include "curve/lane_constants.h"
#include "curve/polyline.h"
#include "curve/segment.h"

namespace {

constexpr int kLaneCount = 4;
using Constants = EvaluatorConstants<kLaneCount>;

inline v128_t Load(const LaneConstant<kLaneCount>& c) { return wasm_v128_load(c.lane); }
inline v128_t Add(v128_t a, v128_t b) { return wasm_f32x4_add(a, b); }
inline v128_t Sub(v128_t a, v128_t b) { return wasm_f32x4_sub(a, b); }
inline v128_t Mul(v128_t a, v128_t b) { return wasm_f32x4_mul(a, b); }

struct Basis {
    v128_t b0, b1, b2, b3;
};

// Every step rounds on its own; the grouping is part of the result and must stay as it is.
inline Basis EvaluateBasis(v128_t t) {
    const v128_t t2 = Mul(t, t);
    const v128_t t3 = Mul(t, t2);
    const v128_t a = Mul(t2, Load(Constants::kThree));
    const v128_t b = Mul(t, Load(Constants::kThree));
    Basis basis;
    basis.b0 = Mul(Sub(Add(Sub(Load(Constants::kOne), b), a), t3), Load(Constants::kSixth));
    const v128_t c = Mul(t3, Load(Constants::kThree));
    basis.b1 = Mul(Add(Sub(Sub(Load(Constants::kFour), a), a), c), Load(Constants::kSixth));
    basis.b2 = Mul(Sub(Add(Add(Load(Constants::kOne), b), a), c), Load(Constants::kSixth));
    basis.b3 = Mul(t3, Load(Constants::kSixth));
    return basis;
}

inline v128_t WeightedSum(const Basis& basis, float p0, float p1, float p2, float p3) {
    return Add(Add(Mul(wasm_f32x4_splat(p0), basis.b0), Mul(wasm_f32x4_splat(p1), basis.b1)),
               Add(Mul(wasm_f32x4_splat(p2), basis.b2), Mul(wasm_f32x4_splat(p3), basis.b3)));
}

inline void EvaluatePoints(const Basis& basis, v128_t& x, v128_t& y) {
    const SegmentPoint* p = curve.segmentPoints.p;
    x = WeightedSum(basis, p[0].x, p[1].x, p[2].x, p[3].x);
    y = WeightedSum(basis, p[0].y, p[1].y, p[2].y, p[3].y);
}

// Round to nearest, ties to even, as cvtps2dq does under the default rounding mode.
// Every curve coordinate lies inside the frame, far from where the two would part.
inline v128_t RoundToPixels(v128_t v) { return wasm_i32x4_trunc_sat_f32x4(wasm_f32x4_nearest(v)); }

// The parameter vector advances by repeated addition, so each value carries the
// rounding of the additions before it; the last step lands on 0x3F800001, not 1.
struct ParameterWalk {
    v128_t t;
    v128_t step;
};

inline ParameterWalk StartWalk() {
    const v128_t dt = wasm_f32x4_splat(kParameterStep);
    return {Mul(dt, Load(Constants::kLaneNumbers)), Mul(dt, Load(Constants::kLaneCount))};
}

}  // namespace

extern const int kLanes = kLaneCount;

void EvaluateBatch(const float* t, float* x, float* y) {
    v128_t vx, vy;
    EvaluatePoints(EvaluateBasis(wasm_v128_load(t)), vx, vy);
    wasm_v128_store(x, vx);
    wasm_v128_store(y, vy);
}

void SegmentParameters(float* t) {
    ParameterWalk walk = StartWalk();
    for (int batch = 0; batch < kStepsPerSegment / kLaneCount; ++batch) {
        wasm_v128_store(t + batch * kLaneCount, walk.t);
        walk.t = Add(walk.t, walk.step);
    }
}

void DrawSegment() {
    ParameterWalk walk = StartWalk();
    std::int32_t px[kLaneCount], py[kLaneCount];
    for (int batch = 0; batch < kStepsPerSegment / kLaneCount; ++batch) {
        v128_t x, y;
        EvaluatePoints(EvaluateBasis(walk.t), x, y);
        wasm_v128_store(px, RoundToPixels(x));
        wasm_v128_store(py, RoundToPixels(y));
        DrawBatchPieces(px, py, kLaneCount);
        walk.t = Add(walk.t, walk.step);
    }
}
