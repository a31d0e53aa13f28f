#include "editor/input.h"

#include "curve/curve_state.h"
#include "curve/scene.h"
#include "raster/frame.h"

InputState input = kInitialInputState;

namespace {

inline std::int16_t Clamp(std::int16_t value, std::int16_t hi) {
    return value < 0 ? 0 : (value > hi ? hi : value);
}

inline std::int16_t Saturate16(std::int32_t value) {
    return static_cast<std::int16_t>(value < -32768 ? -32768 : (value > 32767 ? 32767 : value));
}

}  // namespace

KeyOutcome HandleKeyDown(std::uint32_t virtualKey) {
    if (virtualKey == kKeyF1) curve.animating = static_cast<std::uint8_t>(~curve.animating);
    if (virtualKey == kKeyEscape) return KeyOutcome::kQuit;
    return KeyOutcome::kNothing;
}

// The frame is the pick map: the pixel under the pointer names the point, if any.
void HandlePress(std::uint32_t position) {
    const PickId id = PickAt(position);
    // The frame carries no other ids, but the index goes into the table: check it.
    if (id == kNoPick || id >= kControlPointCount) return;
    input.selectedIndex = id;
    input.dragging = 1;
}

void HandleMove(std::uint32_t position) {
    if (input.dragging != 1) return;
    curve.controlPoints[input.selectedIndex] = Unpack(ClampIntoFrame(position));
    // Leaves the polyline cursor on the moved curve's end, so the next frame shown
    // has its seam closed.
    RenderScene();
}

void HandleRelease() { input.dragging = 0; }

// Any process may post the window a mouse message with any position; clamping keeps
// every control point inside the frame, which the drawing relies on.
std::uint32_t ClampIntoFrame(std::uint32_t position) {
    const ControlPoint point = Unpack(position);
    return Pack({Clamp(point.x, kFrameWidth - 1), Clamp(point.y, kFrameHeight - 1)});
}

std::uint32_t PackPointerPosition(std::int32_t x, std::int32_t y) {
    return Pack({Saturate16(x), Saturate16(y)});
}
