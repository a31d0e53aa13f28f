// Built without the loop and straight-line vectorizers, so that this stays one value at
// a time: the measure of what the vector lanes gain.
#include "bench/scalar_curve.h"

namespace {

// 1/6 rounded to single precision, 0x3E2AAAAB.
constexpr float kSixth = 0x1.555556p-3f;

}  // namespace

void EvaluateScalar(const SegmentPoints& points, const float* parameters, float* x, float* y,
                    int count) {
    // Copied out, so that the stores below cannot be taken to change them.
    const SegmentPoint p0 = points.p[0], p1 = points.p[1], p2 = points.p[2], p3 = points.p[3];
    for (int i = 0; i < count; ++i) {
        const float t = parameters[i];
        const float t2 = t * t;
        const float t3 = t * t2;
        const float a = t2 * 3.0f;
        const float b = t * 3.0f;
        const float b0 = (((1.0f - b) + a) - t3) * kSixth;
        const float c = t3 * 3.0f;
        const float b1 = (((4.0f - a) - a) + c) * kSixth;
        const float b2 = (((1.0f + b) + a) - c) * kSixth;
        const float b3 = t3 * kSixth;
        x[i] = (p0.x * b0 + p1.x * b1) + (p2.x * b2 + p3.x * b3);
        y[i] = (p0.y * b0 + p1.y * b1) + (p2.y * b2 + p3.y * b3);
    }
}
