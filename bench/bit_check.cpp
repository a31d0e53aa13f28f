#include "bench/bit_check.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include "bench/scalar_curve.h"
#include "curve/curve_state.h"
#include "curve/segment.h"
#include "raster/frame.h"
#include "support/reference_curve.h"
#include "support/vocabulary.h"

namespace {

constexpr int kRandomSegments = 500;
constexpr std::uint32_t kSeed = 20240611;
// Parameters from 1/128 to the last step's 0x3F800001, every binade alike.
constexpr std::uint32_t kLowestParameterBits = 0x3C000000;
constexpr std::uint32_t kHighestParameterBits = 0x3F800001;

struct Points {
    float x[kStepsPerSegment];
    float y[kStepsPerSegment];
};

void EvaluateWithLanes(const float* t, Points& out) {
    for (int s = 0; s < kStepsPerSegment; s += kLanes) EvaluateBatch(t + s, out.x + s, out.y + s);
}

void PrintSegment(const SegmentPoints& points) {
    const SegmentPoint* p = points.p;
    std::printf(
        "SegmentPoints points = {{{%.1ff, %.1ff}, {%.1ff, %.1ff}, {%.1ff, %.1ff}, "
        "{%.1ff, %.1ff}}};\n",
        p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
}

bool SameBits(const SegmentPoints& points, const float* t) {
    curve.segmentPoints = points;
    Points lanes, scalar;
    EvaluateWithLanes(t, lanes);
    EvaluateScalar(points, t, scalar.x, scalar.y, kStepsPerSegment);
    for (int s = 0; s < kStepsPerSegment; ++s) {
        if (BitsOf(lanes.x[s]) == BitsOf(scalar.x[s]) &&
            BitsOf(lanes.y[s]) == BitsOf(scalar.y[s])) {
            continue;
        }
        std::printf("The %d-lane evaluator and the scalar loop differ:\n", kLanes);
        PrintSegment(points);
        std::printf("float t = FloatOf(0x%08X);  // index %d\n", BitsOf(t[s]), s);
        std::printf("// lanes: x 0x%08X y 0x%08X; scalar: x 0x%08X y 0x%08X\n", BitsOf(lanes.x[s]),
                    BitsOf(lanes.y[s]), BitsOf(scalar.x[s]), BitsOf(scalar.y[s]));
        return false;
    }
    return true;
}

}  // namespace

bool EvaluatorMatchesScalar() {
    const CurveState saved = curve;
    float t[kStepsPerSegment];
    SegmentParameters(t);
    bool same = true;
    for (int segment = 0; segment < kControlPointCount && same; ++segment) {
        same = SameBits(SegmentOf(kInitialCurveState.controlPoints, segment), t);
    }

    // Control points anywhere in the frame, as whole pixels like the scene's.
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> column(0, kFrameWidth - 1), row(0, kFrameHeight - 1);
    std::uniform_int_distribution<std::uint32_t> parameterBits(kLowestParameterBits,
                                                               kHighestParameterBits);
    for (int n = 0; n < kRandomSegments && same; ++n) {
        SegmentPoints points;
        for (SegmentPoint& p : points.p) {
            p = {static_cast<float>(column(random)), static_cast<float>(row(random))};
        }
        for (float& value : t) {
            const std::uint32_t bits = parameterBits(random);
            std::memcpy(&value, &bits, sizeof value);
        }
        same = SameBits(points, t);
    }
    curve = saved;
    return same;
}
