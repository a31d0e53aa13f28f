// The DrawLine calls that the evaluator of a given lane width makes for one segment,
// worked out from the reference arithmetic. The piece rule is stated here step by step,
// apart from the lane loop in curve/polyline.cpp, as the independent check of it.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "curve/curve_state.h"
#include "curve/segment.h"
#include "support/reference_curve.h"
#include "tests/support/draw_line_recorder.h"

// The lane widths whose arithmetic a test compares a program's with: vectors of 128, 256
// and 512 bits of floats, whatever widths are built.
constexpr int kComparedLaneWidths[] = {4, 8, 16};

struct RoundedPoint {
    std::int32_t x, y;
};

// The segment's points at steps 1 to kStepsPerSegment, rounded to the nearest pixel with
// ties to even, at the parameters that a build of the given lane width forms.
inline std::vector<RoundedPoint> ReferenceRoundedPoints(const SegmentPoints& points, int lanes) {
    float t[kStepsPerSegment];
    ReferenceParameters(lanes, t);
    std::vector<RoundedPoint> rounded;
    for (float value : t) {
        const ReferencePoint p = ReferenceEvaluate(points, value);
        rounded.push_back({std::int32_t(std::nearbyint(p.x)), std::int32_t(std::nearbyint(p.y))});
    }
    return rounded;
}

// Step s joins on to step s - 1, step 0 being the cursor, with the point of the odd step as
// the first end. A piece that starts a batch is the join from the batch before, and it is
// left out while that earlier point is in column 0. The cursor ends on the last step.
inline std::vector<LineCall> ReferenceSegmentCalls(const SegmentPoints& points, int lanes,
                                                   PolylineCursor& cursor) {
    const std::vector<RoundedPoint> p = ReferenceRoundedPoints(points, lanes);
    std::vector<LineCall> calls;
    RoundedPoint before = {cursor.x, cursor.y};
    for (int s = 1; s <= kStepsPerSegment; ++s) {
        const RoundedPoint now = p[s - 1];
        const bool startsBatch = (s - 1) % lanes == 0;
        if (!(startsBatch && before.x == 0)) {
            calls.push_back(s % 2 == 1 ? LineCall{now.x, now.y, before.x, before.y}
                                       : LineCall{before.x, before.y, now.x, now.y});
        }
        before = now;
    }
    cursor = {before.x, before.y};
    return calls;
}
