#include "editor/input.h"

#include "curve/curve_state.h"
#include "curve/scene.h"
#include "editor/history.h"
#include "raster/frame.h"

InputState input = kInitialInputState;

bool EditUnderWay() { return input.dragging == 1 || curve.animating != 0; }

namespace {

// A drag and the animation can overlap (a press on the curve while it runs); the step
// runs from the first of them to begin to the last of them to end, and is named after
// the one that ended it.
void BeginEdit() {
    if (!EditUnderWay()) CopyPoints(history.editStart, curve.controlPoints);
}

void EndEdit(HistoryStep step) {
    if (EditUnderWay()) return;
    if (!SamePoints(history.editStart, curve.controlPoints)) {
        RecordStep(history.editStart, curve.controlPoints, step);
    }
}

// Each brought into the frame: whatever the ring holds (the page copies it in from the
// other module), the drawing needs every point inside.
void ShowPoints(const PointSet& points) {
    for (int i = 0; i < kControlPointCount; ++i) {
        curve.controlPoints[i] = ClampIntoFrame({points[i].x, points[i].y});
    }
    // As after a drag's move: the next frame shown has its seam closed.
    RenderScene();
}

void ToggleAnimation() {
    const bool started = curve.animating == 0;
    if (started) BeginEdit();
    curve.animating = static_cast<std::uint8_t>(~curve.animating);
    if (!started) EndEdit({StepKind::kAnimation, 0});
}

KeyOutcome CtrlKey(std::uint32_t virtualKey, std::uint32_t modifiers) {
    const bool shift = (modifiers & kModifierShift) != 0;
    if (virtualKey == kKeyZ && !shift) return Undo() ? KeyOutcome::kUndone : KeyOutcome::kNothing;
    if (virtualKey == kKeyY || virtualKey == kKeyZ) {
        return Redo() ? KeyOutcome::kRedone : KeyOutcome::kNothing;
    }
    if (virtualKey == kKeyC) return KeyOutcome::kCopy;
    if (virtualKey == kKeyV) return KeyOutcome::kPaste;
    return KeyOutcome::kNothing;
}

}  // namespace

KeyOutcome HandleKeyDown(std::uint32_t virtualKey, std::uint32_t modifiers) {
    if (virtualKey == kKeyF1) {
        ToggleAnimation();
        return KeyOutcome::kNothing;
    }
    if (virtualKey == kKeyEscape) return KeyOutcome::kQuit;
    if ((modifiers & kModifierCtrl) != 0) return CtrlKey(virtualKey, modifiers);
    return KeyOutcome::kNothing;
}

// The frame is the pick map: the pixel under the pointer names the point, if any.
void HandlePress(FramePoint position) {
    const PickId id = PickAt(position);
    // The frame carries no other ids, but the index goes into the table: check it.
    if (id == kNoPick || id >= kControlPointCount) return;
    BeginEdit();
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

void HandleRelease() {
    const bool dragged = input.dragging == 1;
    input.dragging = 0;
    if (dragged) EndEdit({StepKind::kDrag, static_cast<std::uint8_t>(input.selectedIndex)});
}

bool Undo() {
    PointSet points;
    if (EditUnderWay() || !StepBack(points)) return false;
    ShowPoints(points);
    return true;
}

bool Redo() {
    PointSet points;
    if (EditUnderWay() || !StepForward(points)) return false;
    ShowPoints(points);
    return true;
}

void PlaceCurve(const PointSet& points, HistoryStep step) {
    PointSet before;
    CopyPoints(before, curve.controlPoints);
    ShowPoints(points);
    // Under way, the drag's or the animation's step takes the change in.
    if (EditUnderWay() || SamePoints(before, curve.controlPoints)) return;
    RecordStep(before, curve.controlPoints, step);
}
