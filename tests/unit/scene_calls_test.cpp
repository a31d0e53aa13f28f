// The scene pass's DrawLine calls, recorded: the curve segment by segment, the seam between
// passes, and the polygon after the curve.
#include <doctest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "curve/curve_state.h"
#include "curve/scene.h"
#include "curve/segment.h"
#include "support/reference_curve.h"
#include "support/vocabulary.h"
#include "tests/support/draw_line_recorder.h"
#include "tests/support/editor_reset.h"
#include "tests/support/line_call_list.h"
#include "tests/support/reference_calls.h"

namespace {

constexpr int kCurveCalls = kControlPointCount * kStepsPerSegment;  // 720 with every join

const LineCall kInitialPolygon[] = {
    {10, 20, 40, 700},    {40, 700, 500, 90},   {500, 90, 600, 700},
    {600, 700, 999, 70},  {999, 70, 999, 170},  {999, 170, 999, 470},
    {999, 470, 209, 230}, {209, 230, 129, 888}, {129, 888, 10, 20}};

std::vector<LineCall> RecordPass() {
    recordedLines.clear();
    RenderScene();
    return recordedLines;
}

std::vector<LineCall> Slice(const std::vector<LineCall>& calls, std::size_t from,
                            std::size_t count) {
    if (from + count > calls.size()) return {};
    return std::vector<LineCall>(calls.begin() + long(from), calls.begin() + long(from + count));
}

SegmentPoints SegmentOfScene(int k) { return SegmentOf(curve.controlPoints, k); }

}  // namespace

TEST_CASE("the initial scene twice from the start: 719 then 720 curve calls, then the polygon") {
    ResetEditor();
    const std::vector<LineCall> first = RecordPass();
    CHECK(first.size() == 719 + 9);
    CHECK(Slice(first, 718, 1) == std::vector<LineCall>{{109, 484, 112, 485}});
    CHECK(Slice(first, 719, 9) ==
          std::vector<LineCall>(std::begin(kInitialPolygon), std::end(kInitialPolygon)));
    CHECK(curve.polylineCursor.x == 112);
    CHECK(curve.polylineCursor.y == 485);

    const std::vector<LineCall> second = RecordPass();
    CHECK(second.size() == 720 + 9);
    CHECK(Slice(second, 0, 1) == std::vector<LineCall>{{115, 485, 112, 485}});
    // Apart from the join that closes the seam, the curve is drawn as before.
    CHECK(Slice(second, 1, 728) == first);
}

TEST_CASE("every width draws the initial scene from the same 720 rounded points") {
    ResetEditor();
    RenderScene();
    const PolylineCursor cursor = curve.polylineCursor;
    const std::vector<LineCall> calls = RecordPass();
    CHECK(calls.size() == std::size_t(kCurveCalls + 9));

    // This program's points before rounding, as its evaluator gives them.
    std::vector<ReferencePoint> own;
    float t[kStepsPerSegment];
    SegmentParameters(t);
    for (int k = 0; k < kControlPointCount; ++k) {
        curve.segmentPoints = SegmentOfScene(k);
        float x[kStepsPerSegment], y[kStepsPerSegment];
        for (int s = 0; s < kStepsPerSegment; s += kLanes) EvaluateBatch(t + s, x + s, y + s);
        for (int s = 0; s < kStepsPerSegment; ++s) own.push_back({x[s], y[s]});
    }

    // Other widths' arithmetic and batches, which this program does not contain.
    for (const int lanes : kComparedLaneWidths) {
        CAPTURE(lanes);
        PolylineCursor otherCursor = cursor;
        std::vector<LineCall> expected;
        for (int k = 0; k < kControlPointCount; ++k) {
            const std::vector<LineCall> segment =
                ReferenceSegmentCalls(SegmentOfScene(k), lanes, otherCursor);
            expected.insert(expected.end(), segment.begin(), segment.end());
        }
        CHECK(Slice(calls, 0, kCurveCalls) == expected);

        // Before rounding, the points part in their last bits where the reference at the two
        // widths does: many points for every other width.
        float ownWidth[kStepsPerSegment], other[kStepsPerSegment];
        ReferenceParameters(kLanes, ownWidth);
        ReferenceParameters(lanes, other);
        int differing = 0, elsewhere = 0;
        for (int k = 0; k < kControlPointCount; ++k) {
            for (int s = 0; s < kStepsPerSegment; ++s) {
                const ReferencePoint r = ReferenceEvaluate(SegmentOfScene(k), other[s]);
                const ReferencePoint q = ReferenceEvaluate(SegmentOfScene(k), ownWidth[s]);
                const ReferencePoint& p = own[std::size_t(k * kStepsPerSegment + s)];
                const bool parts = BitsOf(p.x) != BitsOf(r.x) || BitsOf(p.y) != BitsOf(r.y);
                const bool referenceParts =
                    BitsOf(q.x) != BitsOf(r.x) || BitsOf(q.y) != BitsOf(r.y);
                if (parts) ++differing;
                if (parts != referenceParts) ++elsewhere;
            }
        }
        CHECK(elsewhere == 0);
        CHECK((differing > 100) == (lanes != kLanes));
    }
}

namespace {

// The curve calls of one segment in a pass that drew every join.
std::vector<LineCall> SegmentCalls(const std::vector<LineCall>& pass, int segment) {
    return Slice(pass, std::size_t(segment) * kStepsPerSegment, kStepsPerSegment);
}

bool ShapedBy(int segment, int point) {
    for (int entry = 0; entry < 4; ++entry)
        if (SegmentPointIndex(segment, entry) == point) return true;
    return false;
}

}  // namespace

TEST_CASE("moving one point redraws the four segments it shapes and no other") {
    for (int moved = 0; moved < kControlPointCount; ++moved) {
        CAPTURE(moved);
        ResetEditor();
        RenderScene();
        const std::vector<LineCall> before = RecordPass();
        curve.controlPoints[moved].x =
            static_cast<std::int16_t>(curve.controlPoints[moved].x + 150);
        curve.controlPoints[moved].y =
            static_cast<std::int16_t>(curve.controlPoints[moved].y + 120);
        RenderScene();
        const std::vector<LineCall> after = RecordPass();
        CHECK(after.size() == before.size());

        for (int segment = 0; segment < kControlPointCount; ++segment) {
            CAPTURE(segment);
            const bool same = SegmentCalls(before, segment) == SegmentCalls(after, segment);
            CHECK(same == !ShapedBy(segment, moved));
        }
    }
}

TEST_CASE("after a point moves, the next pass joins from the seam the last pass left") {
    ResetEditor();
    RenderScene();
    RenderScene();
    curve.controlPoints[0] = {300, 300};  // point 0 shapes segment 8, so the seam moves

    const std::vector<LineCall> moved = RecordPass();
    const LineCall join = Slice(moved, 0, 1).empty() ? LineCall{} : moved.front();
    CHECK(join.x1 == 112);
    CHECK(join.y1 == 485);
    const PolylineCursor newSeam = curve.polylineCursor;
    CHECK(!(newSeam.x == 112 && newSeam.y == 485));

    const std::vector<LineCall> settled = RecordPass();
    CHECK(Slice(settled, 0, 1) == std::vector<LineCall>{{join.x0, join.y0, newSeam.x, newSeam.y}});
    CHECK(Slice(settled, 1, settled.size() - 1) == Slice(moved, 1, moved.size() - 1));
}
