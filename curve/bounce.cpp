#include "curve/bounce.h"

#include "curve/curve_state.h"
#include "raster/frame.h"

namespace {

constexpr std::int16_t kLowTurn = kBounceMargin;
constexpr std::int16_t kHighTurnX = kFrameWidth - kBounceMargin;
constexpr std::int16_t kHighTurnY = kFrameHeight - kBounceMargin;

// The low-side test comes second, so it wins should both ever hold.
void StepAxis(std::int16_t& coordinate, std::uint8_t& direction, std::int16_t highTurn) {
    if (coordinate >= highTurn) direction = 0;
    if (coordinate <= kLowTurn) direction = 1;
    const int delta = direction == 1 ? kBounceStep : -kBounceStep;
    coordinate = static_cast<std::int16_t>(coordinate + delta);
}

}  // namespace

void AnimateStep() {
    for (int i = 0; i < kControlPointCount; ++i) {
        ControlPoint& point = curve.controlPoints[i];
        BounceDirection& direction = curve.bounceDirections[i];
        StepAxis(point.x, direction.dirX, kHighTurnX);
        StepAxis(point.y, direction.dirY, kHighTurnY);
    }
}
