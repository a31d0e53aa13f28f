// The DrawLine calls of one segment, recorded: the pieces of each batch with the even
// lane's point first, the join from the cursor, and the rule that leaves the join out.
#include <doctest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "curve/curve_state.h"
#include "curve/segment.h"
#include "support/reference_curve.h"
#include "tests/support/draw_line_recorder.h"
#include "tests/support/editor_reset.h"
#include "tests/support/line_call_list.h"
#include "tests/support/reference_calls.h"

namespace {

const SegmentPoints kInitialSegment0 = MakeSegment({10, 20}, {40, 700}, {500, 90}, {600, 700});

std::vector<LineCall> RecordSegment(const SegmentPoints& points) {
    curve.segmentPoints = points;
    recordedLines.clear();
    DrawSegment();
    return recordedLines;
}

bool CursorIs(int x, int y) { return curve.polylineCursor.x == x && curve.polylineCursor.y == y; }

}  // namespace

TEST_CASE("segment 0 of the initial scene as the run's first call: no join, 79 calls") {
    ResetEditor();
    const std::vector<LineCall> calls = RecordSegment(kInitialSegment0);
    CHECK(calls.size() == 79);
    if (calls.size() != 79) return;
    const LineCall firstEight[] = {{115, 485, 118, 485}, {121, 485, 118, 485}, {121, 485, 124, 485},
                                   {128, 485, 124, 485}, {128, 485, 131, 484}, {135, 483, 131, 484},
                                   {135, 483, 138, 482}, {142, 481, 138, 482}};
    for (int i = 0; i < 8; ++i) {
        CAPTURE(i);
        CHECK(calls[i] == firstEight[i]);
    }
    CHECK(calls.back() == LineCall{436, 293, 440, 293});
    CHECK(CursorIs(440, 293));
}

TEST_CASE("a second call joins on to the first: 80 calls, the chord back to the start first") {
    ResetEditor();
    const std::vector<LineCall> first = RecordSegment(kInitialSegment0);
    const std::vector<LineCall> second = RecordSegment(kInitialSegment0);
    CHECK(second.size() == 80);
    if (second.size() != 80 || first.size() != 79) return;
    CHECK(second.front() == LineCall{115, 485, 440, 293});
    CHECK(std::vector<LineCall>(second.begin() + 1, second.end()) == first);
    CHECK(CursorIs(440, 293));
}

namespace {

// P0 to P3 in column 0, spaced evenly in y: the curve runs down column 0 as y = 400 + 300 t,
// so each rounded point names its step.
const SegmentPoints kColumnZero = MakeSegment({0, 100}, {0, 400}, {0, 700}, {0, 1000});

std::map<int, int> StepOfRow() {
    float t[kStepsPerSegment];
    SegmentParameters(t);
    std::map<int, int> stepOf;
    for (int s = 0; s < kStepsPerSegment; ++s) {
        const ReferencePoint p = ReferenceEvaluate(kColumnZero, t[s]);
        stepOf[int(std::nearbyint(p.y))] = s + 1;
    }
    return stepOf;
}

}  // namespace

TEST_CASE("a batch that ends in column 0 leaves out the next batch's join") {
    ResetEditor();
    const std::map<int, int> stepOf = StepOfRow();
    CHECK(stepOf.size() == std::size_t(kStepsPerSegment));

    const std::vector<LineCall> calls = RecordSegment(kColumnZero);
    // Every batch starts with a join from column 0, and each is left out.
    CHECK(calls.size() == std::size_t(kStepsPerSegment - kStepsPerSegment / kLanes));
    CHECK(CursorIs(0, 700));

    // Each call joins steps s and s + 1; the joins missing are those after each batch.
    std::vector<int> missing;
    std::vector<bool> drawn(kStepsPerSegment + 1, false);
    int malformed = 0;
    for (const LineCall& call : calls) {
        const auto a = stepOf.find(call.y0), b = stepOf.find(call.y1);
        if (call.x0 != 0 || call.x1 != 0 || a == stepOf.end() || b == stepOf.end() ||
            std::abs(a->second - b->second) != 1) {
            ++malformed;
            continue;
        }
        drawn[std::min(a->second, b->second)] = true;
    }
    CHECK(malformed == 0);
    for (int s = 1; s < kStepsPerSegment; ++s)
        if (!drawn[s]) missing.push_back(s);
    std::vector<int> batchEnds;
    for (int s = kLanes; s < kStepsPerSegment; s += kLanes) batchEnds.push_back(s);
    CHECK(missing == batchEnds);

    // A cursor away from column 0 is joined, once, before everything else.
    curve.polylineCursor = {5, 7};
    const std::vector<LineCall> joined = RecordSegment(kColumnZero);
    CHECK(joined.size() == calls.size() + 1);
    if (joined.size() != calls.size() + 1) return;
    CHECK(joined.front() == LineCall{0, 404, 5, 7});
    CHECK(std::vector<LineCall>(joined.begin() + 1, joined.end()) == calls);
    CHECK(CursorIs(0, 700));

    // Only the cursor's x tells whether there is a previous point: row 0 is a point.
    curve.polylineCursor = {9, 0};
    const std::vector<LineCall> fromRowZero = RecordSegment(kColumnZero);
    CHECK(fromRowZero.size() == calls.size() + 1);
    if (fromRowZero.empty()) return;
    CHECK(fromRowZero.front() == LineCall{0, 404, 9, 0});
}

TEST_CASE("four equal points: every piece is that one pixel, the join once the cursor is there") {
    ResetEditor();
    const SegmentPoints same = MakeSegment({300, 400}, {300, 400}, {300, 400}, {300, 400});
    const LineCall dot = {300, 400, 300, 400};

    const std::vector<LineCall> first = RecordSegment(same);
    CHECK(first.size() == 79);
    CHECK(std::count(first.begin(), first.end(), dot) == long(first.size()));
    CHECK(CursorIs(300, 400));

    const std::vector<LineCall> second = RecordSegment(same);
    CHECK(second.size() == 80);
    CHECK(std::count(second.begin(), second.end(), dot) == 80);

    curve.polylineCursor = {10, 20};
    const std::vector<LineCall> fromElsewhere = RecordSegment(same);
    CHECK(fromElsewhere.size() == 80);
    if (fromElsewhere.empty()) return;
    CHECK(fromElsewhere.front() == LineCall{300, 400, 10, 20});
    CHECK(std::count(fromElsewhere.begin(), fromElsewhere.end(), dot) == 79);
}

TEST_CASE("random segments: DrawSegment's own calls match the reference, joins and all") {
    ResetEditor();
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> column(0, 1279), row(0, 1023), oneIn(0, 7);
    // Column 0 now and then, so that the rule for a join from column 0 is met too.
    const auto anyColumn = [&] { return oneIn(random) == 0 ? 0 : column(random); };
    int differing = 0, withJoinsLeftOut = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        ControlPoint c[4];
        for (ControlPoint& point : c)
            point = {std::int16_t(anyColumn()), std::int16_t(row(random))};
        const PolylineCursor start = {anyColumn(), row(random)};
        const SegmentPoints points = MakeSegment(c[0], c[1], c[2], c[3]);

        curve.polylineCursor = start;
        const std::vector<LineCall> calls = RecordSegment(points);
        PolylineCursor expectedCursor = start;
        const std::vector<LineCall> expected =
            ReferenceSegmentCalls(points, kLanes, expectedCursor);
        if (expected.size() < std::size_t(kStepsPerSegment)) ++withJoinsLeftOut;
        if (calls == expected && CursorIs(expectedCursor.x, expectedCursor.y)) continue;
        if (differing++ > 0) continue;
        FAIL_CHECK("differs for curve.polylineCursor = {"
                   << start.x << ", " << start.y << "}; MakeSegment({" << c[0].x << ", " << c[0].y
                   << "}, {" << c[1].x << ", " << c[1].y << "}, {" << c[2].x << ", " << c[2].y
                   << "}, {" << c[3].x << ", " << c[3].y << "})\nrecorded " << calls
                   << "\nexpected " << expected);
    }
    CHECK(differing == 0);
    CHECK(withJoinsLeftOut > 100);
}
