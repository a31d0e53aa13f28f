#include "tests/stress/hostile_input.h"

#include "editor/input.h"
#include "raster/frame.h"
#include "tests/stress/positions.h"

namespace {

// Out of a hundred messages; the rest are key-downs.
constexpr int kMovePercent = 40;
constexpr int kPressPercent = 20;
constexpr int kReleasePercent = 10;
// Out of a hundred key-downs; often enough that the animation runs about half the time.
constexpr int kF1Percent = 10;

// Coordinates on both sides of each edge, at the marker clamp's bounds and at the 16-bit
// limits.
constexpr int kEdgeXs[] = {-32768, -1280, -2,   -1,   0,    1,    4,    5,    6,
                           1274,   1275,  1276, 1278, 1279, 1280, 1281, 2559, 32767};
constexpr int kEdgeYs[] = {-32768, -1024, -2,   -1,   0,    1,    2,    3,    5,    6,
                           1018,   1019,  1021, 1022, 1023, 1024, 1025, 2047, 32767};

constexpr int kVirtualKeyCount = 256;

template <typename T, int N>
constexpr int CountOf(const T (&)[N]) {
    return N;
}

}  // namespace

void HostileInput::SetPoints(const ControlPoint* newPoints) {
    for (int i = 0; i < kControlPointCount; ++i) points[i] = newPoints[i];
}

PostedMessage HostileInput::Next() {
    const int choice = Below(100);
    // Button flags, which the editor must not depend on, sometimes nonsense.
    const WPARAM buttons = Below(4) == 0 ? AnyValue() : static_cast<WPARAM>(Below(0x80));
    if (choice < kMovePercent) {
        ++counts.moves;
        return {WM_MOUSEMOVE, buttons, Position()};
    }
    if (choice < kMovePercent + kPressPercent) {
        ++counts.presses;
        return {WM_LBUTTONDOWN, buttons, Position()};
    }
    if (choice < kMovePercent + kPressPercent + kReleasePercent) {
        ++counts.releases;
        return {WM_LBUTTONUP, buttons, Position()};
    }
    return KeyDown();
}

LPARAM HostileInput::Position() {
    switch (Below(4)) {
        case 0:
            return static_cast<LPARAM>(AnyValue());
        case 1:
            return PositionParameter(Below(kFrameWidth), Below(kFrameHeight));
        case 2:
            return PositionNearAnEdge();
        default:
            return PositionOnSquare(points[Below(kControlPointCount)], Below(5), Below(5));
    }
}

LPARAM HostileInput::PositionNearAnEdge() {
    const int x = Below(2) == 0 ? kEdgeXs[Below(CountOf(kEdgeXs))] : Below(kFrameWidth);
    const int y = Below(2) == 0 ? kEdgeYs[Below(CountOf(kEdgeYs))] : Below(kFrameHeight);
    return PositionParameter(x, y);
}

// Escape would end the run; every other key-down is fair, with any repeat count, scan
// code and flags.
PostedMessage HostileInput::KeyDown() {
    ++counts.keys;
    WPARAM key = kKeyF1;
    if (Below(100) >= kF1Percent) {
        do {
            key = static_cast<WPARAM>(Below(kVirtualKeyCount));
        } while (key == kKeyEscape);
    }
    if (key == kKeyF1) ++counts.f1Presses;
    return {WM_KEYDOWN, key, static_cast<LPARAM>(AnyValue())};
}
