// The 8-lane evaluator: 256-bit AVX, ten batches per segment. This file alone is built
// with AVX enabled. The basis step returns its four vectors to the point step; the 4-lane
// file passes them through a table instead (it says why), with the same values.
#include <immintrin.h>

#include "curve/curve_state.h"
#include "curve/lane_constants.h"
#include "curve/polyline.h"
#include "curve/segment.h"

namespace {

constexpr int kLaneCount = 8;
using Constants = EvaluatorConstants<kLaneCount>;
static_assert(kStepsPerSegment % kLaneCount == 0, "the segment is whole batches");

inline __m256 Load(const LaneConstant<kLaneCount>& c) { return _mm256_load_ps(c.lane); }
inline __m256 Add(__m256 a, __m256 b) { return _mm256_add_ps(a, b); }
inline __m256 Sub(__m256 a, __m256 b) { return _mm256_sub_ps(a, b); }
inline __m256 Mul(__m256 a, __m256 b) { return _mm256_mul_ps(a, b); }

struct Basis {
    __m256 b0, b1, b2, b3;
};

// Every step rounds on its own; the grouping is part of the result and must stay as it is.
inline Basis EvaluateBasis(__m256 t) {
    const __m256 t2 = Mul(t, t);
    const __m256 t3 = Mul(t, t2);
    const __m256 a = Mul(t2, Load(Constants::kThree));
    const __m256 b = Mul(t, Load(Constants::kThree));
    Basis basis;
    basis.b0 = Mul(Sub(Add(Sub(Load(Constants::kOne), b), a), t3), Load(Constants::kSixth));
    const __m256 c = Mul(t3, Load(Constants::kThree));
    basis.b1 = Mul(Add(Sub(Sub(Load(Constants::kFour), a), a), c), Load(Constants::kSixth));
    basis.b2 = Mul(Sub(Add(Add(Load(Constants::kOne), b), a), c), Load(Constants::kSixth));
    basis.b3 = Mul(t3, Load(Constants::kSixth));
    return basis;
}

inline __m256 WeightedSum(const Basis& basis, float p0, float p1, float p2, float p3) {
    return Add(Add(Mul(_mm256_set1_ps(p0), basis.b0), Mul(_mm256_set1_ps(p1), basis.b1)),
               Add(Mul(_mm256_set1_ps(p2), basis.b2), Mul(_mm256_set1_ps(p3), basis.b3)));
}

inline void EvaluatePoints(const Basis& basis, __m256& x, __m256& y) {
    const SegmentPoint* p = curve.segmentPoints.p;
    x = WeightedSum(basis, p[0].x, p[1].x, p[2].x, p[3].x);
    y = WeightedSum(basis, p[0].y, p[1].y, p[2].y, p[3].y);
}

// The parameter vector advances by repeated addition, so each value carries the
// rounding of the additions before it; the last step lands on 0x3F800001, not 1.
struct ParameterWalk {
    __m256 t;
    __m256 step;
};

inline ParameterWalk StartWalk() {
    const __m256 dt = _mm256_set1_ps(kParameterStep);
    return {Mul(dt, Load(Constants::kLaneNumbers)), Mul(dt, Load(Constants::kLaneCount))};
}

}  // namespace

extern const int kLanes = kLaneCount;

void EvaluateBatch(const float* t, float* x, float* y) {
    __m256 vx, vy;
    EvaluatePoints(EvaluateBasis(_mm256_loadu_ps(t)), vx, vy);
    _mm256_storeu_ps(x, vx);
    _mm256_storeu_ps(y, vy);
}

void SegmentParameters(float* t) {
    ParameterWalk walk = StartWalk();
    for (int batch = 0; batch < kStepsPerSegment / kLaneCount; ++batch) {
        _mm256_storeu_ps(t + batch * kLaneCount, walk.t);
        walk.t = Add(walk.t, walk.step);
    }
}

void DrawSegment() {
    ParameterWalk walk = StartWalk();
    std::int32_t px[kLaneCount], py[kLaneCount];
    for (int batch = 0; batch < kStepsPerSegment / kLaneCount; ++batch) {
        __m256 x, y;
        EvaluatePoints(EvaluateBasis(walk.t), x, y);
        // Round to nearest, ties to even: the processor's default rounding mode.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(px), _mm256_cvtps_epi32(x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(py), _mm256_cvtps_epi32(y));
        DrawBatchPieces(px, py, kLaneCount);
        walk.t = Add(walk.t, walk.step);
    }
}
