// The 8-lane evaluator for WebAssembly, which has no 256-bit vectors: each 8-lane value
// is two 128-bit halves, lanes 0-3 and 4-7, put through the same operations in the same
// order as curve/segment_avx.cpp, so the same bits. Ten batches per segment.
#include <wasm_simd128.h>

#include "curve/curve_state.h"
#include "curve/lane_constants.h"
#include "curve/polyline.h"
#include "curve/segment.h"

namespace {

constexpr int kLaneCount = 8;
using Constants = EvaluatorConstants<kLaneCount>;

struct Lanes8 {
    v128_t low;   // lanes 0 to 3
    v128_t high;  // lanes 4 to 7
};

inline Lanes8 Load(const float* lanes) {
    return {wasm_v128_load(lanes), wasm_v128_load(lanes + 4)};
}
inline Lanes8 Load(const LaneConstant<kLaneCount>& c) { return Load(c.lane); }
inline void Store(void* to, Lanes8 v) {
    wasm_v128_store(to, v.low);
    wasm_v128_store(static_cast<v128_t*>(to) + 1, v.high);
}
inline Lanes8 Splat(float value) { return {wasm_f32x4_splat(value), wasm_f32x4_splat(value)}; }
inline Lanes8 Add(Lanes8 a, Lanes8 b) {
    return {wasm_f32x4_add(a.low, b.low), wasm_f32x4_add(a.high, b.high)};
}
inline Lanes8 Sub(Lanes8 a, Lanes8 b) {
    return {wasm_f32x4_sub(a.low, b.low), wasm_f32x4_sub(a.high, b.high)};
}
inline Lanes8 Mul(Lanes8 a, Lanes8 b) {
    return {wasm_f32x4_mul(a.low, b.low), wasm_f32x4_mul(a.high, b.high)};
}

struct Basis {
    Lanes8 b0, b1, b2, b3;
};

// Every step rounds on its own; the grouping is part of the result and must stay as it is.
inline Basis EvaluateBasis(Lanes8 t) {
    const Lanes8 t2 = Mul(t, t);
    const Lanes8 t3 = Mul(t, t2);
    const Lanes8 a = Mul(t2, Load(Constants::kThree));
    const Lanes8 b = Mul(t, Load(Constants::kThree));
    Basis basis;
    basis.b0 = Mul(Sub(Add(Sub(Load(Constants::kOne), b), a), t3), Load(Constants::kSixth));
    const Lanes8 c = Mul(t3, Load(Constants::kThree));
    basis.b1 = Mul(Add(Sub(Sub(Load(Constants::kFour), a), a), c), Load(Constants::kSixth));
    basis.b2 = Mul(Sub(Add(Add(Load(Constants::kOne), b), a), c), Load(Constants::kSixth));
    basis.b3 = Mul(t3, Load(Constants::kSixth));
    return basis;
}

inline Lanes8 WeightedSum(const Basis& basis, float p0, float p1, float p2, float p3) {
    return Add(Add(Mul(Splat(p0), basis.b0), Mul(Splat(p1), basis.b1)),
               Add(Mul(Splat(p2), basis.b2), Mul(Splat(p3), basis.b3)));
}

inline void EvaluatePoints(const Basis& basis, Lanes8& x, Lanes8& y) {
    const SegmentPoint* p = curve.segmentPoints.p;
    x = WeightedSum(basis, p[0].x, p[1].x, p[2].x, p[3].x);
    y = WeightedSum(basis, p[0].y, p[1].y, p[2].y, p[3].y);
}

// Round to nearest, ties to even, as vcvtps2dq does under the default rounding mode.
// Every curve coordinate lies inside the frame, far from where the two would part.
inline Lanes8 RoundToPixels(Lanes8 v) {
    return {wasm_i32x4_trunc_sat_f32x4(wasm_f32x4_nearest(v.low)),
            wasm_i32x4_trunc_sat_f32x4(wasm_f32x4_nearest(v.high))};
}

// The parameter vector advances by repeated addition, so each value carries the
// rounding of the additions before it; the last step lands on 0x3F800001, not 1.
struct ParameterWalk {
    Lanes8 t;
    Lanes8 step;
};

inline ParameterWalk StartWalk() {
    const Lanes8 dt = Splat(kParameterStep);
    return {Mul(dt, Load(Constants::kLaneNumbers)), Mul(dt, Load(Constants::kLaneCount))};
}

}  // namespace

extern const int kLanes = kLaneCount;

void EvaluateBatch(const float* t, float* x, float* y) {
    Lanes8 vx, vy;
    EvaluatePoints(EvaluateBasis(Load(t)), vx, vy);
    Store(x, vx);
    Store(y, vy);
}

void SegmentParameters(float* t) {
    ParameterWalk walk = StartWalk();
    for (int batch = 0; batch < kStepsPerSegment / kLaneCount; ++batch) {
        Store(t + batch * kLaneCount, walk.t);
        walk.t = Add(walk.t, walk.step);
    }
}

void DrawSegment() {
    ParameterWalk walk = StartWalk();
    std::int32_t px[kLaneCount], py[kLaneCount];
    for (int batch = 0; batch < kStepsPerSegment / kLaneCount; ++batch) {
        Lanes8 x, y;
        EvaluatePoints(EvaluateBasis(walk.t), x, y);
        Store(px, RoundToPixels(x));
        Store(py, RoundToPixels(y));
        DrawBatchPieces(px, py, kLaneCount);
        walk.t = Add(walk.t, walk.step);
    }
}
