// A plain scalar statement of the curve's arithmetic, one rounded operation at a time,
// for checking the vector evaluators bit for bit, and, inlined into bench/scalar_curve.cpp,
// the yardstick that the benchmarks time them against. Built with SSE arithmetic and
// without contraction, like the core, so each line below is one IEEE single operation.
// The constants are the evaluators' own (curve/lane_constants.h); the evaluator tests pin
// their bits.
#pragma once
#include <cstdint>
#include <cstring>

#include "curve/curve_state.h"
#include "curve/lane_constants.h"
#include "curve/segment.h"

struct ReferencePoint {
    float x, y;
};

inline std::uint32_t BitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float FloatOf(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The parameter values of one segment as an evaluator of the given lane width forms them:
// lane i starts at dt * (i + 1), and every lane advances by dt * lanes per batch.
inline void ReferenceParameters(int lanes, float* t) {
    const float dt = kParameterStep;
    const float step = dt * static_cast<float>(lanes);
    for (int lane = 0; lane < lanes; ++lane) {
        float value = dt * static_cast<float>(lane + 1);
        for (int s = lane; s < kStepsPerSegment; s += lanes) {
            t[s] = value;
            value = value + step;
        }
    }
}

inline ReferencePoint ReferenceEvaluate(const SegmentPoints& points, float t) {
    const float k = kOneSixth;
    const float t2 = t * t;
    const float t3 = t * t2;
    const float a = t2 * 3.0f;
    const float b = t * 3.0f;
    const float b0 = (((1.0f - b) + a) - t3) * k;
    const float c = t3 * 3.0f;
    const float b1 = (((4.0f - a) - a) + c) * k;
    const float b2 = (((1.0f + b) + a) - c) * k;
    const float b3 = t3 * k;
    const SegmentPoint* p = points.p;
    return {(p[0].x * b0 + p[1].x * b1) + (p[2].x * b2 + p[3].x * b3),
            (p[0].y * b0 + p[1].y * b1) + (p[2].y * b2 + p[3].y * b3)};
}

inline SegmentPoints MakeSegment(ControlPoint p0, ControlPoint p1, ControlPoint p2,
                                 ControlPoint p3) {
    SegmentPoints points;
    const ControlPoint all[4] = {p0, p1, p2, p3};
    for (int i = 0; i < 4; ++i) points.p[i] = {float(all[i].x), float(all[i].y)};
    return points;
}
