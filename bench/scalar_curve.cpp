// Built without the loop and straight-line vectorizers (bench/CMakeLists.txt), so that the
// tests' reference arithmetic, inlined here, stays one value at a time: the measure of
// what the vector lanes gain.
#include "bench/scalar_curve.h"

#include "support/reference_curve.h"

void EvaluateScalar(const SegmentPoints& points, const float* parameters, float* x, float* y,
                    int count) {
    // Copied out, so that the stores below cannot be taken to change them.
    const SegmentPoints local = points;
    for (int i = 0; i < count; ++i) {
        const ReferencePoint p = ReferenceEvaluate(local, parameters[i]);
        x[i] = p.x;
        y[i] = p.y;
    }
}
