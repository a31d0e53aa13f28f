// The 4-lane evaluator: 128-bit SSE2, twenty batches per segment. The basis step leaves
// its four vectors in a table from which the point step reads them: two routines where
// the 8-lane file has one that returns the basis. The table is this program's fixed
// working storage for the basis; it changes nothing in the values and, forced inline
// (below), nothing in the speed.
#include <emmintrin.h>

#include "curve/curve_state.h"
#include "curve/lane_constants.h"
#include "curve/polyline.h"
#include "curve/segment.h"

namespace {

constexpr int kLaneCount = 4;
using Constants = EvaluatorConstants<kLaneCount>;
static_assert(kStepsPerSegment % kLaneCount == 0, "the segment is whole batches");

inline __m128 Load(const LaneConstant<kLaneCount>& c) { return _mm_load_ps(c.lane); }
inline __m128 Add(__m128 a, __m128 b) { return _mm_add_ps(a, b); }
inline __m128 Sub(__m128 a, __m128 b) { return _mm_sub_ps(a, b); }
inline __m128 Mul(__m128 a, __m128 b) { return _mm_mul_ps(a, b); }

enum BasisIndex { kB0, kB1, kB2, kB3 };
alignas(16) __m128 basisTable[4];

// Both steps are forced inline: left to itself the compiler calls them out of line, twice
// per batch, and the evaluator takes 40 % longer (the Windows-build benchmark). Inline,
// the table stays in registers and the bits are the same.
//
// Every step rounds on its own; the grouping is part of the result and must stay as it is.
__attribute__((always_inline)) inline void EvaluateBasis(__m128 t) {
    const __m128 t2 = Mul(t, t);
    const __m128 t3 = Mul(t, t2);
    const __m128 a = Mul(t2, Load(Constants::kThree));
    const __m128 b = Mul(t, Load(Constants::kThree));
    basisTable[kB0] = Mul(Sub(Add(Sub(Load(Constants::kOne), b), a), t3), Load(Constants::kSixth));
    const __m128 c = Mul(t3, Load(Constants::kThree));
    basisTable[kB1] = Mul(Add(Sub(Sub(Load(Constants::kFour), a), a), c), Load(Constants::kSixth));
    basisTable[kB2] = Mul(Sub(Add(Add(Load(Constants::kOne), b), a), c), Load(Constants::kSixth));
    basisTable[kB3] = Mul(t3, Load(Constants::kSixth));
}

inline __m128 WeightedSum(float p0, float p1, float p2, float p3) {
    return Add(Add(Mul(_mm_set1_ps(p0), basisTable[kB0]), Mul(_mm_set1_ps(p1), basisTable[kB1])),
               Add(Mul(_mm_set1_ps(p2), basisTable[kB2]), Mul(_mm_set1_ps(p3), basisTable[kB3])));
}

__attribute__((always_inline)) inline void EvaluatePoints(__m128& x, __m128& y) {
    const SegmentPoint* p = curve.segmentPoints.p;
    x = WeightedSum(p[0].x, p[1].x, p[2].x, p[3].x);
    y = WeightedSum(p[0].y, p[1].y, p[2].y, p[3].y);
}

// The parameter vector advances by repeated addition, so each value carries the
// rounding of the additions before it; the last step lands on 0x3F800001, not 1.
struct ParameterWalk {
    __m128 t;
    __m128 step;
};

inline ParameterWalk StartWalk() {
    const __m128 dt = _mm_set1_ps(kParameterStep);
    return {Mul(dt, Load(Constants::kLaneNumbers)), Mul(dt, Load(Constants::kLaneCount))};
}

}  // namespace

extern const int kLanes = kLaneCount;

void EvaluateBatch(const float* t, float* x, float* y) {
    __m128 vx, vy;
    EvaluateBasis(_mm_loadu_ps(t));
    EvaluatePoints(vx, vy);
    _mm_storeu_ps(x, vx);
    _mm_storeu_ps(y, vy);
}

void SegmentParameters(float* t) {
    ParameterWalk walk = StartWalk();
    for (int batch = 0; batch < kStepsPerSegment / kLaneCount; ++batch) {
        _mm_storeu_ps(t + batch * kLaneCount, walk.t);
        walk.t = Add(walk.t, walk.step);
    }
}

void DrawSegment() {
    ParameterWalk walk = StartWalk();
    std::int32_t px[kLaneCount], py[kLaneCount];
    for (int batch = 0; batch < kStepsPerSegment / kLaneCount; ++batch) {
        __m128 x, y;
        EvaluateBasis(walk.t);
        EvaluatePoints(x, y);
        // Round to nearest, ties to even: the processor's default rounding mode.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px), _mm_cvtps_epi32(x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(py), _mm_cvtps_epi32(y));
        DrawBatchPieces(px, py, kLaneCount);
        walk.t = Add(walk.t, walk.step);
    }
}
