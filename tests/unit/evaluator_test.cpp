// The evaluator's exact values: parameters, basis and points, bit for bit.
#include <doctest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

#include "curve/lane_constants.h"
#include "curve/segment.h"
#include "support/reference_curve.h"
#include "tests/support/editor_reset.h"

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

// Steps whose bits the walk of one lane width is known to give, named by step s (index
// s - 1): fixed facts of that width, which hold the reference walk to its rule. A width
// with none listed does not compile.
struct PinnedStep {
    int step;
    std::uint32_t bits;
};

template <int Lanes>
struct PinnedWalk {
    static_assert(Lanes < 0, "no steps are pinned for this lane width");
};
template <>
struct PinnedWalk<4> {
    static constexpr PinnedStep kSteps[] = {{1, 0x3C4CCCCD},  {6, 0x3D99999A}, {7, 0x3DB33334},
                                            {8, 0x3DCCCCCD},  {9, 0x3DE66666}, {40, 0x3F000001},
                                            {79, 0x3F7CCCCF}, {80, 0x3F800001}};
};
template <>
struct PinnedWalk<8> {
    static constexpr PinnedStep kSteps[] = {{1, 0x3C4CCCCD},  {6, 0x3D99999A}, {7, 0x3DB33333},
                                            {8, 0x3DCCCCCD},  {9, 0x3DE66667}, {40, 0x3F000000},
                                            {79, 0x3F7CCCCE}, {80, 0x3F800001}};
};
template <>
struct PinnedWalk<16> {
    static constexpr PinnedStep kSteps[] = {{7, 0x3DB33333}, {80, 0x3F800000}};
};

template <int Lanes>
void CheckPinnedWalk() {
    float t[kStepsPerSegment];
    ReferenceParameters(Lanes, t);
    for (const PinnedStep& pinned : PinnedWalk<Lanes>::kSteps) {
        CAPTURE(Lanes);
        CAPTURE(pinned.step);
        CHECK(BitsOf(t[pinned.step - 1]) == pinned.bits);
    }
}

int MatchingParameters(int lanes, int otherLanes) {
    float a[kStepsPerSegment], b[kStepsPerSegment];
    ReferenceParameters(lanes, a);
    ReferenceParameters(otherLanes, b);
    int matching = 0;
    for (int s = 0; s < kStepsPerSegment; ++s) matching += BitsOf(a[s]) == BitsOf(b[s]);
    return matching;
}

}  // namespace

TEST_CASE("the reference walk gives the bits pinned for each width") {
    // The two constants that the evaluators and the reference share.
    CHECK(BitsOf(kParameterStep) == 0x3C4CCCCD);
    CHECK(BitsOf(kOneSixth) == 0x3E2AAAAB);
    CheckPinnedWalk<4>();
    CheckPinnedWalk<8>();
    CheckPinnedWalk<16>();
    // The walks part in the last bits: 4 and 8 lanes agree on 27 of the 80 values.
    CHECK(MatchingParameters(4, 8) == 27);
}

TEST_CASE("parameter values follow repeated addition, as the lane width forms them") {
    float t[kStepsPerSegment];
    SegmentParameters(t);
    // Lane i starts at dt * (i + 1); every later value is the one a batch before plus
    // dt * lanes, each an addition rounded on its own.
    const float dt = kParameterStep;
    const float batchStep = dt * static_cast<float>(kLanes);
    for (int s = 0; s < kStepsPerSegment; ++s) {
        const float expected =
            s < kLanes ? dt * static_cast<float>(s + 1) : t[s - kLanes] + batchStep;
        CAPTURE(s);
        CHECK(BitsOf(t[s]) == BitsOf(expected));
    }

    float reference[kStepsPerSegment];
    ReferenceParameters(kLanes, reference);
    for (int s = 0; s < kStepsPerSegment; ++s) {
        CAPTURE(s);
        CHECK(BitsOf(t[s]) == BitsOf(reference[s]));
    }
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
    const SegmentPoints points = MakeSegment({500, 90}, {600, 700}, {999, 70}, {999, 170});
    // Where the walk ends just past 1, as at 4 and 8 lanes.
    const ReferencePoint pastOne = ReferenceEvaluate(points, FloatOf(0x3F800001));
    CHECK(pastOne.x == 932.5f);
    CHECK(pastOne.y == doctest::Approx(191.66663).epsilon(1e-7));

    ResetEditor();
    const Evaluated e = EvaluateSegment(points);
    const ReferencePoint last = ReferenceEvaluate(points, e.t[79]);
    CHECK(BitsOf(e.x[79]) == BitsOf(last.x));
    CHECK(BitsOf(e.y[79]) == BitsOf(last.y));
    CHECK(e.x[79] == 932.5f);
    CHECK(RoundToEven(e.x[79]) == 932);
    CHECK(RoundToEven(e.y[79]) == 192);
}

TEST_CASE("near a half-integer the widths may round one pixel apart") {
    const SegmentPoints points = MakeSegment({730, 175}, {1002, 341}, {728, 848}, {880, 720});
    const int step40 = 39;
    const auto referenceAt = [&](int lanes) {
        float t[kStepsPerSegment];
        ReferenceParameters(lanes, t);
        return ReferenceEvaluate(points, t[step40]);
    };
    // At 4 lanes x lands on the tie and goes to the even pixel; at 8 just above it.
    CHECK(referenceAt(4).x == 862.5f);
    CHECK(RoundToEven(referenceAt(4).x) == 862);
    CHECK(referenceAt(8).x == doctest::Approx(862.50006).epsilon(1e-8));
    CHECK(RoundToEven(referenceAt(8).x) == 863);

    ResetEditor();
    const Evaluated e = EvaluateSegment(points);
    CHECK(BitsOf(e.x[step40]) == BitsOf(referenceAt(kLanes).x));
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
