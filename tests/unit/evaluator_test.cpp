// The evaluator's exact values: parameters, basis and points, bit for bit.
#include <doctest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

#include "curve/lane_constants.h"
#include "curve/segment.h"
#include "tests/support/editor_reset.h"
#include "tests/support/reference_curve.h"

namespace {

struct Evaluated {
    float t[kStepsPerSegment];
    float x[kStepsPerSegment];
    float y[kStepsPerSegment];
};

Evaluated EvaluateSegment(const SegmentPoints& points) {
    curve.segmentPoints = points;
    Evaluated out;
    SegmentParameters(out.t);
    for (int s = 0; s < kStepsPerSegment; s += kLanes)
        EvaluateBatch(out.t + s, out.x + s, out.y + s);
    return out;
}

std::int32_t RoundToEven(float value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

const SegmentPoints kInitialSegment0 = MakeSegment({10, 20}, {40, 700}, {500, 90}, {600, 700});

}  // namespace

TEST_CASE("parameter values follow repeated addition, as the lane width forms them") {
    float t[kStepsPerSegment];
    SegmentParameters(t);
    // The two constants that the evaluators and the reference share.
    CHECK(BitsOf(kParameterStep) == 0x3C4CCCCD);
    CHECK(BitsOf(kOneSixth) == 0x3E2AAAAB);

    const std::uint32_t firstEight[] = {0x3C4CCCCD, 0x3CCCCCCD, 0x3D19999A, 0x3D4CCCCD,
                                        0x3D800000, 0x3D99999A, 0x3DB33333, 0x3DCCCCCD};
    for (int lane = 0; lane < kLanes; ++lane) {
        CAPTURE(lane);
        CHECK(BitsOf(t[lane]) == firstEight[lane]);
    }

    // Rows where the two widths part, named by step s (index s - 1).
    struct Row {
        int step;
        std::uint32_t eightLane, fourLane;
    };
    const Row rows[] = {{1, 0x3C4CCCCD, 0x3C4CCCCD},  {6, 0x3D99999A, 0x3D99999A},
                        {7, 0x3DB33333, 0x3DB33334},  {8, 0x3DCCCCCD, 0x3DCCCCCD},
                        {9, 0x3DE66667, 0x3DE66666},  {40, 0x3F000000, 0x3F000001},
                        {79, 0x3F7CCCCE, 0x3F7CCCCF}, {80, 0x3F800001, 0x3F800001}};
    for (const Row& row : rows) {
        CAPTURE(row.step);
        CHECK(BitsOf(t[row.step - 1]) == (kLanes == 8 ? row.eightLane : row.fourLane));
    }

    float reference[kStepsPerSegment];
    ReferenceParameters(kLanes, reference);
    int sameAsOtherWidth = 0;
    float other[kStepsPerSegment];
    ReferenceParameters(kLanes == 8 ? 4 : 8, other);
    for (int s = 0; s < kStepsPerSegment; ++s) {
        CAPTURE(s);
        CHECK(BitsOf(t[s]) == BitsOf(reference[s]));
        if (BitsOf(t[s]) == BitsOf(other[s])) ++sameAsOtherWidth;
    }
    CHECK(sameAsOtherWidth == 27);
}

TEST_CASE("segment 0 of the initial scene: first, last and all points against the reference") {
    ResetEditor();
    const Evaluated e = EvaluateSegment(kInitialSegment0);
    CHECK(e.x[0] == doctest::Approx(114.76251).epsilon(1e-7));
    CHECK(e.y[0] == doctest::Approx(485.33755).epsilon(1e-7));
    CHECK(e.x[79] == doctest::Approx(440.00003).epsilon(1e-7));
    CHECK(e.y[79] == doctest::Approx(293.33334).epsilon(1e-7));

    const int firstEight[8][2] = {{115, 485}, {118, 485}, {121, 485}, {124, 485},
                                  {128, 485}, {131, 484}, {135, 483}, {138, 482}};
    for (int s = 0; s < 8; ++s) {
        CAPTURE(s);
        CHECK(RoundToEven(e.x[s]) == firstEight[s][0]);
        CHECK(RoundToEven(e.y[s]) == firstEight[s][1]);
    }
    CHECK(RoundToEven(e.x[79]) == 440);
    CHECK(RoundToEven(e.y[79]) == 293);

    for (int s = 0; s < kStepsPerSegment; ++s) {
        const ReferencePoint r = ReferenceEvaluate(kInitialSegment0, e.t[s]);
        CAPTURE(s);
        CHECK(BitsOf(e.x[s]) == BitsOf(r.x));
        CHECK(BitsOf(e.y[s]) == BitsOf(r.y));
    }
}

TEST_CASE("the last point of segment 2 lies on a tie and goes to the even pixel") {
    ResetEditor();
    const Evaluated e = EvaluateSegment(MakeSegment({500, 90}, {600, 700}, {999, 70}, {999, 170}));
    CHECK(e.x[79] == 932.5f);
    CHECK(e.y[79] == doctest::Approx(191.66663).epsilon(1e-7));
    CHECK(RoundToEven(e.x[79]) == 932);
    CHECK(RoundToEven(e.y[79]) == 192);
}

TEST_CASE("near a half-integer the two widths may round one pixel apart") {
    ResetEditor();
    const Evaluated e =
        EvaluateSegment(MakeSegment({730, 175}, {1002, 341}, {728, 848}, {880, 720}));
    const int step40 = 39;
    if (kLanes == 8) {
        CHECK(e.x[step40] == doctest::Approx(862.50006).epsilon(1e-8));
        CHECK(RoundToEven(e.x[step40]) == 863);
    } else {
        CHECK(e.x[step40] == 862.5f);
        CHECK(RoundToEven(e.x[step40]) == 862);
    }
    CHECK(RoundToEven(e.y[step40]) == 588);
}

TEST_CASE("random segments match the scalar reference bit for bit") {
    ResetEditor();
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> column(0, 1279), row(0, 1023);
    for (int trial = 0; trial < 2000; ++trial) {
        const SegmentPoints points =
            MakeSegment({std::int16_t(column(random)), std::int16_t(row(random))},
                        {std::int16_t(column(random)), std::int16_t(row(random))},
                        {std::int16_t(column(random)), std::int16_t(row(random))},
                        {std::int16_t(column(random)), std::int16_t(row(random))});
        const Evaluated e = EvaluateSegment(points);
        for (int s = 0; s < kStepsPerSegment; ++s) {
            const ReferencePoint r = ReferenceEvaluate(points, e.t[s]);
            if (BitsOf(e.x[s]) != BitsOf(r.x) || BitsOf(e.y[s]) != BitsOf(r.y)) {
                const SegmentPoint* p = points.p;
                FAIL("differs at step " << s + 1 << " for MakeSegment({" << p[0].x << ", " << p[0].y
                                        << "}, {" << p[1].x << ", " << p[1].y << "}, {" << p[2].x
                                        << ", " << p[2].y << "}, {" << p[3].x << ", " << p[3].y
                                        << "})");
            }
        }
    }
}
