#include "tests/fuzz/run_step.h"

#include "app/message_position.h"
#include "curve/bounce.h"
#include "curve/curve_state.h"
#include "curve/scene.h"
#include "editor/history.h"
#include "editor/input.h"
#include "raster/frame.h"
#include "raster/line.h"
#include "raster/marker.h"
#include "support/vocabulary.h"
#include "tests/fuzz/frame_model.h"
#include "tests/fuzz/trace.h"

namespace {

std::uint32_t& PixelAt(std::int32_t x, std::int32_t y) {
    return frameBuffer.pixels[y * kFrameWidth + x];
}

// Read straight from the frame, as the pick rule states it, rather than through PickAt.
PickId ExpectedPick(std::uint32_t position) {
    const std::int32_t x = static_cast<std::int32_t>(position & 0xFFFF);
    const std::int32_t y = static_cast<std::int32_t>(position >> 16);
    if (!InsideFrame(x, y)) return kNoPick;
    return static_cast<PickId>(PixelAt(x, y) >> 24);
}

bool SamePoints(const ControlPoint* a, const ControlPoint* b, int skip) {
    for (int i = 0; i < kControlPointCount; ++i) {
        if (i != skip && (a[i].x != b[i].x || a[i].y != b[i].y)) return false;
    }
    return true;
}

void CopyPoints(ControlPoint* to) {
    for (int i = 0; i < kControlPointCount; ++i) to[i] = curve.controlPoints[i];
}

// Only the direct drawing steps write the frame between two scene passes, and each is
// checked against the model at once, so what differs from the model before a pass comes
// from a step that should have drawn nothing. The pass then draws all of the frame anew,
// and the model starts again from what it drew.
template <typename Pass>
void RunScenePass(Pass pass) {
    CheckFrameAgainstModel("a step that draws nothing wrote into the frame");
    pass();
    TakeFrameIntoModel();
}

void RunMove(std::uint32_t position) {
    const InputState before = input;
    ControlPoint pointsBefore[kControlPointCount];
    CopyPoints(pointsBefore);
    // A drag draws the scene with the point moved.
    if (before.dragging == 1) {
        RunScenePass([position] { HandleMove(MessagePosition(position)); });
    } else {
        HandleMove(MessagePosition(position));
    }
    if (before.dragging != 1) {
        if (!SamePoints(pointsBefore, curve.controlPoints, -1))
            Fail("a move with no drag moved a point");
        return;
    }
    const int moved = static_cast<int>(before.selectedIndex);
    if (!SamePoints(pointsBefore, curve.controlPoints, moved)) {
        Fail("a drag of point %d moved another point too", moved);
    }
    const ControlPoint target = Unpack(position);
    const ControlPoint stored = curve.controlPoints[moved];
    if (InsideFrame(target.x, target.y) && (stored.x != target.x || stored.y != target.y)) {
        Fail("a drag to (%d, %d) inside the frame put point %d at (%d, %d)", target.x, target.y,
             moved, stored.x, stored.y);
    }
}

void RunPress(std::uint32_t position) {
    const PickId expected = ExpectedPick(position);
    const InputState before = input;
    HandlePress(MessagePosition(position));
    if (expected < kControlPointCount) {
        if (input.dragging != 1 || input.selectedIndex != expected) {
            Fail("a press on pick id %u left dragging %u, selectedIndex %u", expected,
                 input.dragging, input.selectedIndex);
        }
    } else if (input.dragging != before.dragging || input.selectedIndex != before.selectedIndex) {
        Fail("a press on pick id %u, which names no point, changed the drag", expected);
    }
}

void RunRelease() {
    const std::uint32_t selectedBefore = input.selectedIndex;
    HandleRelease();
    if (input.dragging != 0) Fail("a release left the drag on");
    if (input.selectedIndex != selectedBefore) Fail("a release changed selectedIndex");
}

void RunKeyDown(std::uint32_t virtualKey) {
    const std::uint8_t animatingBefore = curve.animating;
    const KeyOutcome outcome = HandleKeyDown(virtualKey, 0);
    const std::uint8_t expected =
        virtualKey == kKeyF1 ? static_cast<std::uint8_t>(~animatingBefore) : animatingBefore;
    if (curve.animating != expected) {
        Fail("key 0x%X turned animating from 0x%02X to 0x%02X", virtualKey, animatingBefore,
             curve.animating);
    }
    const bool quits = outcome == KeyOutcome::kQuit;
    if (quits != (virtualKey == kKeyEscape)) {
        Fail("key 0x%X %s", virtualKey, quits ? "asked to quit" : "did not ask to quit");
    }
}

// From any position inside the frame one step moves every coordinate by kBounceStep and
// lands it in these ranges: a point turns back only once it is within kBounceMargin of an
// edge, so a step away from the low edge ends at least at kBounceMargin + 1 - kBounceStep
// (6) and one towards the high edge at most that far from it (1274 and 1018).
constexpr int kLowestAfterStep = kBounceMargin + 1 - kBounceStep;
constexpr int kHighestXAfterStep = kFrameWidth - kLowestAfterStep;
constexpr int kHighestYAfterStep = kFrameHeight - kLowestAfterStep;

void RunAnimateStep() {
    ControlPoint before[kControlPointCount];
    CopyPoints(before);
    AnimateStep();
    for (int i = 0; i < kControlPointCount; ++i) {
        const ControlPoint p = curve.controlPoints[i];
        const int dx = p.x - before[i].x;
        const int dy = p.y - before[i].y;
        if ((dx != kBounceStep && dx != -kBounceStep) ||
            (dy != kBounceStep && dy != -kBounceStep)) {
            Fail("a step moved point %d by (%d, %d)", i, dx, dy);
        }
        if (p.x < kLowestAfterStep || p.x > kHighestXAfterStep || p.y < kLowestAfterStep ||
            p.y > kHighestYAfterStep) {
            Fail("a step left point %d at (%d, %d), outside %d..%d x %d..%d", i, p.x, p.y,
                 kLowestAfterStep, kHighestXAfterStep, kLowestAfterStep, kHighestYAfterStep);
        }
    }
}

// Point 8's square is drawn last, so the whole of it carries pick id 8.
void RunRenderScene() {
    RunScenePass(RenderScene);
    if (curve.animating != 0) return;
    const Box square = MarkerSquare(curve.controlPoints[8]);
    for (int y = square.top; y <= square.bottom; ++y) {
        for (int x = square.left; x <= square.right; ++x) {
            if (PixelAt(x, y) != (0x08000000 | kMarkerColour)) {
                Fail("pixel (%d, %d) of point 8's square is 0x%08X", x, y, PixelAt(x, y));
            }
        }
    }
}

// The line's own pixels and no other; inside the frame, the end with the smaller x is
// always among them.
void RunDrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    ModelDrawLine(x0, y0, x1, y1, raster.DrawColour);
    DrawLine(x0, y0, x1, y1);
    CheckFrameAgainstModel("DrawLine did not write exactly the line's pixels");
    if (!InsideFrame(x0, y0) || !InsideFrame(x1, y1)) return;
    const bool firstIsLeft = x0 <= x1;
    const std::int32_t x = firstIsLeft ? x0 : x1;
    const std::int32_t y = firstIsLeft ? y0 : y1;
    if (PixelAt(x, y) != raster.DrawColour) {
        Fail("the line's end (%d, %d) with the smaller x was not drawn", x, y);
    }
}

// Columns lo .. hi - 1 of row y, or lo alone, and no other pixel; nothing at all where the
// run would leave the row.
void RunFillSpan(std::int32_t a, std::int32_t b, std::int32_t y) {
    ModelFillSpan(a, b, y, raster.DrawColour);
    FillSpan(a, b, y);
    CheckFrameAgainstModel("FillSpan did not write exactly its run");
}

void RunPickAt(std::uint32_t position) {
    const PickId expected = ExpectedPick(position);
    const PickId picked = PickAt(MessagePosition(position));
    if (picked != expected) Fail("PickAt gave %u where the frame holds %u", picked, expected);
}

// The 25 pixels of the clamped square take the marker's value, and no other pixel changes:
// not the point's own, right of the square, nor any beyond the square's edges. DrawColour
// stays as it was.
void RunDrawMarker(std::uint32_t point, std::uint8_t index) {
    const ControlPoint unpacked = Unpack(point);
    const std::uint32_t colourBefore = raster.DrawColour;
    ModelDrawMarker(unpacked, index);
    DrawMarker({unpacked.x, unpacked.y}, index);
    CheckFrameAgainstModel("DrawMarker did not write exactly its square");
    if (raster.DrawColour != colourBefore) Fail("DrawMarker changed DrawColour");
}

inline std::int32_t Signed(std::uint32_t value) { return static_cast<std::int32_t>(value); }

bool IsMarkerPixel(std::uint32_t pixel) { return (pixel & 0x00FFFFFF) == kMarkerColour; }

// A touch takes, of the marker pixels inside the frame and within the radius (brought into
// 0..kMaxPickRadius), one at the least distance with the highest id among those, and its
// own position where there is none; then it presses there. The position is a page's
// pointer, anywhere in the 32-bit range.
void RunTouchPress(std::int32_t x, std::int32_t y, std::int32_t radius) {
    const long long reach = radius < 0 ? 0 : (radius > kMaxPickRadius ? kMaxPickRadius : radius);
    long long best = -1;
    int bestId = -1;
    for (int row = 0; row < kFrameHeight; ++row) {
        const long long dy = row - static_cast<long long>(y);
        if (dy * dy > reach * reach) continue;
        for (int column = 0; column < kFrameWidth; ++column) {
            const long long dx = column - static_cast<long long>(x);
            const long long distance = dx * dx + dy * dy;
            const std::uint32_t pixel = PixelAt(column, row);
            if (distance > reach * reach || !IsMarkerPixel(pixel)) continue;
            const int id = static_cast<int>(pixel >> 24);
            if (best < 0 || distance < best || (distance == best && id > bestId)) {
                best = distance;
                bestId = id;
            }
        }
    }
    const FramePoint found = NearestMarkerPixel({x, y}, radius);
    if (best < 0) {
        if (found.x != x || found.y != y)
            Fail("a touch with no marker pixel in reach moved to (%d, %d)", found.x, found.y);
    } else {
        const long long dx = found.x - static_cast<long long>(x);
        const long long dy = found.y - static_cast<long long>(y);
        if (!InsideFrame(found.x, found.y) || !IsMarkerPixel(PixelAt(found.x, found.y)) ||
            dx * dx + dy * dy != best ||
            static_cast<int>(PixelAt(found.x, found.y) >> 24) != bestId) {
            Fail("a touch found (%d, %d), not a pixel of id %d at squared distance %lld", found.x,
                 found.y, bestId, best);
        }
    }
    const PickId expected = InsideFrame(found.x, found.y)
                                ? static_cast<PickId>(PixelAt(found.x, found.y) >> 24)
                                : kNoPick;
    const InputState before = input;
    HandlePress(found);
    if (expected < kControlPointCount) {
        if (input.dragging != 1 || input.selectedIndex != expected)
            Fail("a touch on pick id %u left dragging %u, selectedIndex %u", expected,
                 input.dragging, input.selectedIndex);
    } else if (input.dragging != before.dragging || input.selectedIndex != before.selectedIndex) {
        Fail("a touch on pick id %u, which names no point, changed the drag", expected);
    }
}

// Whether the points are those that the history holds for where it stands: not so where
// a step here ran AnimateStep with the animation off, which moves them with no step.
bool PointsOnRecord() {
    return SamePoints(history.pointSets[history.current % kHistoryLength], curve.controlPoints, -1);
}

// An undo or redo that takes a step is taken back by the other at once, which must bring
// back exactly the points before it (where they were on record), and then replayed; one
// that takes none changes nothing.
void RunUndoRedo(std::uint32_t which) {
    const std::uint32_t key = which % 3 == 1 ? kKeyY : kKeyZ;
    const std::uint32_t modifiers = kModifierCtrl | (which % 3 == 2 ? kModifierShift : 0);
    const bool undo = which % 3 == 0;
    ControlPoint before[kControlPointCount];
    CopyPoints(before);
    const bool onRecord = PointsOnRecord();
    const KeyOutcome outcome = HandleKeyDown(key, modifiers);
    if (outcome == KeyOutcome::kNothing) {
        if (!SamePoints(before, curve.controlPoints, -1))
            Fail("a refused undo or redo moved points");
        return;
    }
    if (outcome != (undo ? KeyOutcome::kUndone : KeyOutcome::kRedone)) {
        Fail("Ctrl+%s gave outcome %d", undo ? "Z" : "Y", static_cast<int>(outcome));
    }
    if (EditUnderWay()) Fail("an undo or redo acted during a drag or an animation");
    ControlPoint after[kControlPointCount];
    CopyPoints(after);
    if (!(undo ? Redo() : Undo()))
        Fail("the step just %s cannot be taken back", undo ? "undone" : "redone");
    if (onRecord && !SamePoints(before, curve.controlPoints, -1)) {
        Fail("%s after %s did not bring back the points", undo ? "redo" : "undo",
             undo ? "undo" : "redo");
    }
    if (!(undo ? Undo() : Redo())) Fail("the step cannot be taken again");
    if (!SamePoints(after, curve.controlPoints, -1)) Fail("the step taken again gave other points");
}

void RunPlaceCurve(std::uint32_t seed) {
    PointSet points;
    std::uint32_t state = seed;
    for (ControlPoint& point : points) {
        state = state * 1664525u + 1013904223u;
        point = Unpack(state);
    }
    ControlPoint before[kControlPointCount];
    CopyPoints(before);
    const bool underWay = EditUnderWay();
    const bool couldRedo = CanStepForward();
    PlaceCurve(points, {StepKind::kPaste, 0});
    if (underWay || SamePoints(before, curve.controlPoints, -1)) return;
    if (!CanStepBack() || CanStepForward()) {
        Fail("a placed curve is not one step that undo takes back%s",
             couldRedo ? ", or it left the steps that could be redone" : "");
    }
}

}  // namespace

Step ResolveStep(const Step& step) {
    if (step.operation != Operation::kPressOnMarker) return step;
    const int index = static_cast<int>(step.arguments[0] % kControlPointCount);
    const Box square = MarkerSquare(curve.controlPoints[index]);
    // The middle of the square, which lies left of the point's own column.
    return {Operation::kPress, {PackPosition(square.left + 2, square.top + 2)}};
}

void RunStep(const Step& step) {
    const std::uint32_t* a = step.arguments;
    switch (step.operation) {
        case Operation::kMove:
            return RunMove(a[0]);
        case Operation::kPress:
            return RunPress(a[0]);
        case Operation::kPressOnMarker:
            return RunPress(ResolveStep(step).arguments[0]);
        case Operation::kRelease:
            return RunRelease();
        case Operation::kKeyDown:
            return RunKeyDown(a[0]);
        case Operation::kF1:
            return RunKeyDown(kKeyF1);
        case Operation::kAnimateStep:
            return RunAnimateStep();
        case Operation::kRenderScene:
            return RunRenderScene();
        case Operation::kDrawLine:
            return RunDrawLine(Signed(a[0]), Signed(a[1]), Signed(a[2]), Signed(a[3]));
        case Operation::kFillSpan:
            return RunFillSpan(Signed(a[0]), Signed(a[1]), Signed(a[2]));
        case Operation::kPickAt:
            return RunPickAt(a[0]);
        case Operation::kDrawMarker:
            return RunDrawMarker(a[0], static_cast<std::uint8_t>(a[1]));
        case Operation::kTouchPress:
            return RunTouchPress(Signed(a[0]), Signed(a[1]), Signed(a[2]));
        // A step taken or a curve placed draws the whole scene anew.
        case Operation::kUndoRedo:
            return RunScenePass([&a] { RunUndoRedo(a[0]); });
        case Operation::kPlaceCurve:
            return RunScenePass([&a] { RunPlaceCurve(a[0]); });
        case Operation::kCount:
            return;
    }
}
