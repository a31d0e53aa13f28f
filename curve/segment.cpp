// The segment evaluator, written once over the variant's vectors (curve/lane_vectors.h says what
// curve/<isa>/vectors_<isa>.h gives): a vector type of kLanes floats, whose loads, stores, +, -
// and * (a float with a vector too, every lane the same) the compiler carries out in the
// variant's instruction set, and the rounding to pixels. CMake builds this file once per
// variant (cmake/variants.cmake), with EDITOR_VECTORS_HEADER naming that file, the variant's
// flags, EDITOR_LANES and EDITOR_BASIS_THROUGH_TABLE; each program or module links one.
#include "curve/segment.h"

#include "curve/curve_state.h"
#include "curve/lane_constants.h"
#include "curve/polyline.h"
// curve/<isa>/vectors_<isa>.h of the variant's instruction set, as CMake chooses.
#include EDITOR_VECTORS_HEADER

namespace {

constexpr int kLaneCount = EDITOR_LANES;
static_assert(kStepsPerSegment % kLaneCount == 0, "the segment is whole batches");

using Vector = Vectors<kLaneCount>::Vector;
using Constants = EvaluatorConstants<kLaneCount>;
static_assert(sizeof(Vector) == sizeof(float) * kLaneCount, "one float a lane");

// A constant, from its static storage, aligned to the vector (curve/lane_constants.h), so
// that each arithmetic step takes it straight from memory.
inline Vector Load(const LaneConstant<kLaneCount>& c) {
    return *reinterpret_cast<const Vector*>(c.lane);
}

// Memory that need not be aligned to the vector.
inline Vector LoadLanes(const float* from) {
    Vector v;
    __builtin_memcpy(&v, from, sizeof v);
    return v;
}
inline void StoreLanes(float* to, Vector v) { __builtin_memcpy(to, &v, sizeof v); }

inline void StorePixels(std::int32_t* to, Vector v) {
    const auto pixels = RoundToPixels(v);
    static_assert(sizeof pixels == sizeof(std::int32_t) * kLaneCount, "one pixel a lane");
    __builtin_memcpy(to, &pixels, sizeof pixels);
}

struct Basis {
    Vector b0, b1, b2, b3;
};

// Each variant's row says (BASIS, cmake/variants.cmake) whether the basis step and the point
// step pass the basis through this table, their fixed working storage for it (the 4-lane
// variants), or the one returns it to the other (the 8-lane ones). The values are the same
// either way. Both steps are forced inline: left to itself the compiler calls them out of
// line, twice per batch, and the 4-lane evaluator takes 40 % longer (the Windows-build
// benchmark). Inline, the table stays in registers.
constexpr bool kBasisThroughTable = EDITOR_BASIS_THROUGH_TABLE;
Basis basisTable;

// Every operation rounds on its own; the grouping is part of the result and must stay as
// it is written.
__attribute__((always_inline)) inline Basis EvaluateBasis(Vector t) {
    const Vector t2 = t * t;
    const Vector t3 = t * t2;
    const Vector a = t2 * Load(Constants::kThree);
    const Vector b = t * Load(Constants::kThree);
    Basis basis;
    basis.b0 = (((Load(Constants::kOne) - b) + a) - t3) * Load(Constants::kSixth);
    const Vector c = t3 * Load(Constants::kThree);
    basis.b1 = (((Load(Constants::kFour) - a) - a) + c) * Load(Constants::kSixth);
    basis.b2 = (((Load(Constants::kOne) + b) + a) - c) * Load(Constants::kSixth);
    basis.b3 = t3 * Load(Constants::kSixth);
    return basis;
}

inline Vector WeightedSum(const Basis& basis, float p0, float p1, float p2, float p3) {
    return (p0 * basis.b0 + p1 * basis.b1) + (p2 * basis.b2 + p3 * basis.b3);
}

__attribute__((always_inline)) inline void EvaluatePoints(const Basis& basis, Vector& x,
                                                          Vector& y) {
    const SegmentPoint* p = curve.segmentPoints.p;
    x = WeightedSum(basis, p[0].x, p[1].x, p[2].x, p[3].x);
    y = WeightedSum(basis, p[0].y, p[1].y, p[2].y, p[3].y);
}

// X and Y at the lanes of t: the basis, then the points.
__attribute__((always_inline)) inline void EvaluateLanes(Vector t, Vector& x, Vector& y) {
    if (kBasisThroughTable) {
        basisTable = EvaluateBasis(t);
        EvaluatePoints(basisTable, x, y);
    } else {
        EvaluatePoints(EvaluateBasis(t), x, y);
    }
}

// The parameter vector advances by repeated addition, so each value carries the
// rounding of the additions before it; the last step lands on 0x3F800001, not 1.
struct ParameterWalk {
    Vector t;
    Vector step;
};

inline ParameterWalk StartWalk() {
    return {kParameterStep * Load(Constants::kLaneNumbers),
            kParameterStep * Load(Constants::kLaneCount)};
}

}  // namespace

extern const int kLanes = kLaneCount;

void EvaluateBatch(const float* t, float* x, float* y) {
    Vector vx, vy;
    EvaluateLanes(LoadLanes(t), vx, vy);
    StoreLanes(x, vx);
    StoreLanes(y, vy);
}

void SegmentParameters(float* t) {
    ParameterWalk walk = StartWalk();
    for (int batch = 0; batch < kStepsPerSegment / kLaneCount; ++batch) {
        StoreLanes(t + batch * kLaneCount, walk.t);
        walk.t = walk.t + walk.step;
    }
}

void DrawSegment() {
    ParameterWalk walk = StartWalk();
    std::int32_t px[kLaneCount], py[kLaneCount];
    for (int batch = 0; batch < kStepsPerSegment / kLaneCount; ++batch) {
        Vector x, y;
        EvaluateLanes(walk.t, x, y);
        StorePixels(px, x);
        StorePixels(py, y);
        DrawBatchPieces(px, py, kLaneCount);
        walk.t = walk.t + walk.step;
    }
}
