#include "editor/input.h"

#include "curve/curve_state.h"
#include "curve/scene.h"
#include "raster/frame.h"

InputState input = kInitialInputState;

KeyOutcome HandleKeyDown(std::uint32_t virtualKey) {
    if (virtualKey == kKeyF1) curve.animating = static_cast<std::uint8_t>(~curve.animating);
    if (virtualKey == kKeyEscape) return KeyOutcome::kQuit;
    return KeyOutcome::kNothing;
}

// The frame is the pick map: the pixel under the pointer names the point, if any.
void HandlePress(FramePoint position) {
    const PickId id = PickAt(position);
    // The frame carries no other ids, but the index goes into the table: check it.
    if (id == kNoPick || id >= kControlPointCount) return;
    input.selectedIndex = id;
    input.dragging = 1;
}

void HandleMove(FramePoint position) {
    if (input.dragging != 1) return;
    curve.controlPoints[input.selectedIndex] = ClampIntoFrame(position);
    // Leaves the polyline cursor on the moved curve's end, so the next frame shown
    // has its seam closed.
    RenderScene();
}

void HandleRelease() { input.dragging = 0; }
