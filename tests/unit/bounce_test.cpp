// The bounce animation: where each axis turns, the first steps from the initial tables,
// the cycles that follow, and directions kept across switching the animation off and on.
#include "curve/bounce.h"

#include <doctest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "curve/curve_state.h"
#include "curve/scene.h"
#include "editor/input.h"
#include "tests/support/editor_reset.h"

namespace {

struct AxisState {
    int coordinate;
    int direction;
};

// One axis of one point: the position and direction before the first step, and after
// each of the steps that follow.
struct TurnCase {
    std::string what;  // text in CAPTURE, unlike a const char*
    bool yAxis;
    AxisState start;
    std::vector<AxisState> after;
};

const TurnCase kTurnCases[] = {
    {"x = 15 travelling left turns", false, {15, 0}, {{25, 1}}},
    {"x = 15 travelling right goes on", false, {15, 1}, {{25, 1}}},
    {"x = 16 travelling left reaches 6, then turns", false, {16, 0}, {{6, 0}, {16, 1}}},
    {"x = 1264 travelling right reaches 1274, then turns",
     false,
     {1264, 1},
     {{1274, 1}, {1264, 0}}},
    {"x = 1265 travelling right turns", false, {1265, 1}, {{1255, 0}}},
    {"x = 1265 travelling left goes on", false, {1265, 0}, {{1255, 0}}},
    {"x dragged to 0 heads right, whichever way it went", false, {0, 0}, {{10, 1}}},
    {"x dragged to 1279 heads left, whichever way it went", false, {1279, 1}, {{1269, 0}}},
    {"y = 15 travelling up turns", true, {15, 0}, {{25, 1}}},
    {"y = 15 travelling down goes on", true, {15, 1}, {{25, 1}}},
    {"y = 16 travelling up reaches 6, then turns", true, {16, 0}, {{6, 0}, {16, 1}}},
    {"y = 1008 travelling down reaches 1018, then turns", true, {1008, 1}, {{1018, 1}, {1008, 0}}},
    {"y = 1009 travelling down turns", true, {1009, 1}, {{999, 0}}},
    {"y = 1009 travelling up goes on", true, {1009, 0}, {{999, 0}}},
    {"y turns at the height's margin, not the width's", true, {1010, 1}, {{1000, 0}}},
    {"x turns at the width's margin, not the height's", false, {1009, 1}, {{1019, 1}}},
    {"y dragged to 0 heads down", true, {0, 0}, {{10, 1}}},
    {"y dragged to 1023 heads up", true, {1023, 1}, {{1013, 0}}},
};

AxisState AxisOf(int point, bool yAxis) {
    const ControlPoint& p = curve.controlPoints[point];
    const BounceDirection& d = curve.bounceDirections[point];
    return yAxis ? AxisState{p.y, d.dirY} : AxisState{p.x, d.dirX};
}

void SetAxis(int point, bool yAxis, AxisState state) {
    ControlPoint& p = curve.controlPoints[point];
    BounceDirection& d = curve.bounceDirections[point];
    if (yAxis) {
        p.y = static_cast<std::int16_t>(state.coordinate);
        d.dirY = static_cast<std::uint8_t>(state.direction);
    } else {
        p.x = static_cast<std::int16_t>(state.coordinate);
        d.dirX = static_cast<std::uint8_t>(state.direction);
    }
}

}  // namespace

TEST_CASE("each axis turns at its own margins, tested before the move") {
    int caseNumber = 0;
    for (const TurnCase& c : kTurnCases) {
        // Each case on another point: every point must use its own table entries.
        const int point = caseNumber++ % kControlPointCount;
        ResetEditor();
        SetAxis(point, c.yAxis, c.start);
        CAPTURE(c.what);
        CAPTURE(point);
        for (std::size_t step = 0; step < c.after.size(); ++step) {
            CAPTURE(step);
            AnimateStep();
            const AxisState now = AxisOf(point, c.yAxis);
            CHECK(now.coordinate == c.after[step].coordinate);
            CHECK(now.direction == c.after[step].direction);
        }
    }
}

TEST_CASE("the first two steps from the initial tables") {
    ResetEditor();
    const BounceDirection initialDirections[] = {{1, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0},
                                                 {0, 1}, {1, 1}, {0, 0}, {1, 0}};
    const ControlPoint afterFirst[] = {{20, 10},   {30, 710},   {510, 100}, {590, 690}, {1009, 60},
                                       {989, 180}, {1009, 480}, {199, 220}, {139, 878}};
    AnimateStep();
    for (int k = 0; k < kControlPointCount; ++k) {
        CAPTURE(k);
        CHECK(curve.controlPoints[k].x == afterFirst[k].x);
        CHECK(curve.controlPoints[k].y == afterFirst[k].y);
        CHECK(curve.bounceDirections[k].dirX == initialDirections[k].dirX);
        CHECK(curve.bounceDirections[k].dirY == initialDirections[k].dirY);
    }
    AnimateStep();
    CHECK(curve.controlPoints[0].x == 30);
    CHECK(curve.controlPoints[0].y == 20);
    CHECK(curve.bounceDirections[0].dirX == 1);
    CHECK(curve.bounceDirections[0].dirY == 1);
}

namespace {

// The smallest p for which the sequence repeats with period p over its whole length.
int SmallestPeriod(const std::vector<int>& values) {
    for (std::size_t period = 1; period < values.size() / 2; ++period) {
        bool repeats = true;
        for (std::size_t i = 0; i + period < values.size() && repeats; ++i)
            repeats = values[i] == values[i + period];
        if (repeats) return int(period);
    }
    return 0;
}

}  // namespace

TEST_CASE("point 0 swings x over 10..1270 every 252 steps and y over 10..1010 every 200") {
    ResetEditor();
    std::vector<int> xs, ys;
    for (int step = 0; step < 1200; ++step) {
        AnimateStep();
        xs.push_back(curve.controlPoints[0].x);
        ys.push_back(curve.controlPoints[0].y);
    }
    CHECK(SmallestPeriod(xs) == 252);
    CHECK(SmallestPeriod(ys) == 200);
    CHECK(*std::min_element(xs.begin(), xs.end()) == 10);
    CHECK(*std::max_element(xs.begin(), xs.end()) == 1270);
    CHECK(*std::min_element(ys.begin(), ys.end()) == 10);
    CHECK(*std::max_element(ys.begin(), ys.end()) == 1010);
}

TEST_CASE("property: from anywhere in the frame the points stay within 6..1274 by 6..1018") {
    std::mt19937 random(99);
    std::uniform_int_distribution<int> column(0, 1279), row(0, 1023), direction(0, 1);
    int failures = 0;
    for (int trial = 0; trial < 200 && failures < 5; ++trial) {
        ResetEditor();
        for (int k = 0; k < kControlPointCount; ++k) {
            curve.controlPoints[k] = {std::int16_t(column(random)), std::int16_t(row(random))};
            curve.bounceDirections[k] = {std::uint8_t(direction(random)),
                                         std::uint8_t(direction(random))};
        }
        const CurveState start = curve;
        for (int step = 0; step < 300; ++step) {
            AnimateStep();
            for (int k = 0; k < kControlPointCount; ++k) {
                const ControlPoint p = curve.controlPoints[k];
                if (p.x >= 6 && p.x <= 1274 && p.y >= 6 && p.y <= 1018) continue;
                if (++failures > 5) break;
                FAIL_CHECK("point " << k << " left the range at step " << step + 1 << ": (" << p.x
                                    << ", " << p.y << ") from (" << start.controlPoints[k].x << ", "
                                    << start.controlPoints[k].y << ") with dirX "
                                    << int(start.bounceDirections[k].dirX) << ", dirY "
                                    << int(start.bounceDirections[k].dirY));
            }
        }
    }
    CHECK(failures == 0);
}

TEST_CASE("switching the animation off and on keeps every direction") {
    ResetEditor();
    CHECK(HandleKeyDown(kKeyF1, 0) == KeyOutcome::kNothing);
    CHECK(curve.animating != 0);
    for (int step = 0; step < 37; ++step) {
        RenderScene();
        AnimateStep();
    }
    const CurveState before = curve;

    HandleKeyDown(kKeyF1, 0);
    CHECK(curve.animating == 0);
    RenderScene();
    HandleKeyDown(kKeyF1, 0);
    CHECK(curve.animating != 0);
    RenderScene();

    for (int k = 0; k < kControlPointCount; ++k) {
        CAPTURE(k);
        CHECK(curve.controlPoints[k].x == before.controlPoints[k].x);
        CHECK(curve.controlPoints[k].y == before.controlPoints[k].y);
        CHECK(curve.bounceDirections[k].dirX == before.bounceDirections[k].dirX);
        CHECK(curve.bounceDirections[k].dirY == before.bounceDirections[k].dirY);
    }
    // Some directions have turned by now, so the check above is not the initial table.
    CHECK(before.bounceDirections[0].dirY == 1);
}
