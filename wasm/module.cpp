// The WebAssembly shell: the entry points that web/editor_module.js calls. The page calls
// EditorRunPass once or a few times per display frame: the frame pass of every shell
// (editor/frame_pass.h), whose copy converts the frame for the canvas and hands it to the
// page through the module's one import. The page's queue (web/event_queue.js) keeps the
// pointer and key events and hands at most one to the entry points below right after each
// pass, where the Windows loop dispatches its one message, so a pass finds none waiting.
#include "curve/curve_state.h"
#include "curve/scene.h"
#include "curve/segment.h"
#include "editor/curve_text.h"
#include "editor/frame_pass.h"
#include "editor/history.h"
#include "editor/input.h"
#include "raster/frame.h"
#include "wasm/canvas_pixels.h"

#define EDITOR_EXPORT(name) extern "C" __attribute__((export_name(name)))

// The page puts canvasPixels on the canvas (putImageData): the count rectangles at rects
// (CanvasRect, x, y, width and height), all that was written since its last call, or the
// whole frame where that is faster. None: no pixel changed, the canvas shows the frame.
extern "C" __attribute__((import_module("page"), import_name("CopyCanvas"))) void PageCopyCanvas(
    const CanvasRect* rects, std::int32_t count);

namespace {

// What the last copy showed, to tell whether the next pass could show anything else. A
// pass draws from the points, the animation flag and the point where the pass before it
// ended the curve (curve/curve_state.h), which the points decide once a pass has drawn
// them: with the points as they were, a pass that changed nothing is followed by one
// that changes nothing.
struct ShownFrame {
    bool unchanged;  // the last copy changed no canvas pixel
    std::uint32_t points[kControlPointCount];
};

ShownFrame shown;

void NoteShown(bool unchanged) {
    shown.unchanged = unchanged;
    for (int index = 0; index < kControlPointCount; ++index) {
        shown.points[index] = Pack(curve.controlPoints[index]);
    }
}

bool CurveAsShown() {
    for (int index = 0; index < kControlPointCount; ++index) {
        if (shown.points[index] != Pack(curve.controlPoints[index])) return false;
    }
    return true;
}

struct PagePlatform {
    void CopyFrame() {
        ConvertFrameToCanvas();
        PageCopyCanvas(canvasPixels.changedRects, canvasPixels.changedRectCount);
        NoteShown(canvasPixels.changedRectCount == 0);
    }
    // The display frame paces the passes.
    void Pause() {}
    bool MessageWaiting() { return false; }
    bool TakeMessage() { return false; }
    void Dispatch() {}
};

}  // namespace

// --- one pass ---------------------------------------------------------------------------

EDITOR_EXPORT("EditorRunPass") void EditorRunPass() {
    PagePlatform platform;
    RunFramePass(platform);
}

// 1 when no pass can change the frame shown until a message comes: the last copy changed
// nothing, the curve is as it was then, and neither the animation nor a drag is on. The
// page then runs no pass until the next event.
EDITOR_EXPORT("EditorFrameSettled") std::int32_t EditorFrameSettled() {
    const bool settled =
        shown.unchanged && CurveAsShown() && curve.animating == 0 && input.dragging == 0;
    return settled ? 1 : 0;
}

// --- input ------------------------------------------------------------------------------

// The page brings each coordinate into the 32-bit range before the call, which would wrap
// a number outside it.
EDITOR_EXPORT("EditorPress") void EditorPress(std::int32_t x, std::int32_t y) {
    HandlePress({x, y});
}

// A finger's press: the marker nearest to it within radius frame pixels, else the pixel
// under it (raster/frame.h); the page passes its finger's reach in frame pixels.
EDITOR_EXPORT("EditorTouchPress")
void EditorTouchPress(std::int32_t x, std::int32_t y, std::int32_t radius) {
    HandlePress(NearestMarkerPixel({x, y}, radius));
}

EDITOR_EXPORT("EditorMove") void EditorMove(std::int32_t x, std::int32_t y) { HandleMove({x, y}); }

EDITOR_EXPORT("EditorRelease") void EditorRelease() { HandleRelease(); }

// 1 while a control point follows the pointer: the page gives the drag to the pointer
// whose press began it.
EDITOR_EXPORT("EditorDragging") std::int32_t EditorDragging() {
    return static_cast<std::int32_t>(input.dragging);
}

// 1 when the key ends the editor.
EDITOR_EXPORT("EditorKeyDown") std::int32_t EditorKeyDown(std::int32_t virtualKey) {
    return HandleKeyDown(static_cast<std::uint32_t>(virtualKey), 0) == KeyOutcome::kQuit ? 1 : 0;
}

// A key with its modifiers (1 Ctrl, 2 Shift; Cmd counts as Ctrl on the page's side): 0
// nothing, 1 quit, 2 copy, 3 paste (the page's to do), 4 a step undone, 5 a step redone.
EDITOR_EXPORT("EditorKeyDownWithModifiers")
std::int32_t EditorKeyDownWithModifiers(std::int32_t virtualKey, std::int32_t modifiers) {
    return static_cast<std::int32_t>(HandleKeyDown(static_cast<std::uint32_t>(virtualKey),
                                                   static_cast<std::uint32_t>(modifiers)));
}

// --- undo and redo -----------------------------------------------------------------------
// Step kinds: 0 none, 1 drag, 2 animation stopped, 3 paste, 4 panel commit, 5 Reset,
// 6 address, 7 file (editor/history.h).

// 1 where a step was undone or redone; 0 during a drag, while animating or without one.
EDITOR_EXPORT("EditorUndo") std::int32_t EditorUndo() { return Undo() ? 1 : 0; }
EDITOR_EXPORT("EditorRedo") std::int32_t EditorRedo() { return Redo() ? 1 : 0; }

// 1 where an undo or redo now would take a step: for the buttons.
EDITOR_EXPORT("EditorCanUndo") std::int32_t EditorCanUndo() {
    return !EditUnderWay() && CanStepBack() ? 1 : 0;
}
EDITOR_EXPORT("EditorCanRedo") std::int32_t EditorCanRedo() {
    return !EditUnderWay() && CanStepForward() ? 1 : 0;
}

// The kind and point of the step that the last undo or redo took back or replayed.
EDITOR_EXPORT("EditorAppliedStepKind") std::int32_t EditorAppliedStepKind() {
    return static_cast<std::int32_t>(history.applied.kind);
}
EDITOR_EXPORT("EditorAppliedStepPoint") std::int32_t EditorAppliedStepPoint() {
    return history.applied.point;
}

// The history record, to copy byte for byte into the other module at the lane switch
// (both modules have the same core and so the same layout): its address and size.
EDITOR_EXPORT("EditorHistoryRecord") HistoryState* EditorHistoryRecord() { return &history; }
EDITOR_EXPORT("EditorHistoryRecordSize") std::int32_t EditorHistoryRecordSize() {
    return sizeof history;
}

// --- memory and facts for the page and the tests ----------------------------------------

EDITOR_EXPORT("EditorCanvasPixels") const std::uint32_t* EditorCanvasPixels() {
    return canvasPixels.rgba;
}

EDITOR_EXPORT("EditorFramePixels") const std::uint32_t* EditorFramePixels() {
    return frameBuffer.pixels;
}

EDITOR_EXPORT("EditorLanes") std::int32_t EditorLanes() { return kLanes; }
EDITOR_EXPORT("EditorFrameWidth") std::int32_t EditorFrameWidth() { return kFrameWidth; }
EDITOR_EXPORT("EditorFrameHeight") std::int32_t EditorFrameHeight() { return kFrameHeight; }
EDITOR_EXPORT("EditorKeyF1") std::int32_t EditorKeyF1() { return kKeyF1; }
EDITOR_EXPORT("EditorKeyEscape") std::int32_t EditorKeyEscape() { return kKeyEscape; }

// What the page carries over to the other module when the lane switch changes it: each
// point packed as a mouse position is, and the animation flag (EditorPlacePoint and
// EditorSetAnimating put them back).
EDITOR_EXPORT("EditorControlPointCount") std::int32_t EditorControlPointCount() {
    return kControlPointCount;
}

EDITOR_EXPORT("EditorControlPoint") std::uint32_t EditorControlPoint(std::int32_t index) {
    if (index < 0 || index >= kControlPointCount) return 0;
    return Pack(curve.controlPoints[index]);
}

EDITOR_EXPORT("EditorAnimating") std::int32_t EditorAnimating() {
    return curve.animating != 0 ? 1 : 0;
}

// --- scenes for the tests and benchmarks, which compare the module with the native core, and
// the lane switch, which puts the points and the animation into the other module ----------

EDITOR_EXPORT("EditorRenderScene") void EditorRenderScene() { RenderScene(); }

// The parts of a pass timed alone by the page's benchmark: the animation step, and one
// store into each canvas line that the next pass's conversion writes (wrong pixels: only
// in an instance whose canvas is never shown).
EDITOR_EXPORT("EditorAnimateStep") void EditorAnimateStep() { AnimateStep(); }
EDITOR_EXPORT("EditorStoreConvertedLines") void EditorStoreConvertedLines() {
    StoreConvertedLines();
}

// Puts a point where the scene tool's --point does; the caller keeps it inside the frame.
EDITOR_EXPORT("EditorPlacePoint")
void EditorPlacePoint(std::int32_t index, std::int32_t x, std::int32_t y) {
    if (index < 0 || index >= kControlPointCount) return;
    curve.controlPoints[index] = ClampIntoFrame({x, y});
}

EDITOR_EXPORT("EditorSetAnimating") void EditorSetAnimating(std::int32_t on) {
    curve.animating = on != 0 ? 0xFF : 0;
}

// --- whole curves and their text ---------------------------------------------------------

namespace {

// Nine points packed as EditorControlPoint packs them, which the page fills.
PointSet placedPoints;
// The curve's text, which the page fills before a read and reads after a write.
char curveText[kCurveTextMaxInput];
CurveTextRead curveTextRead;

std::int32_t PointIndex(std::int32_t index) {
    return index < 0 || index >= kControlPointCount ? 0 : index;
}

}  // namespace

// Where the page writes nine points (each packed as EditorControlPoint gives one) to place.
EDITOR_EXPORT("EditorPointsToPlace") PointSet* EditorPointsToPlace() { return &placedPoints; }

// The points to place as one step of the kind (and point) given, each brought into the
// frame, and the frame drawn once; no step where nothing changes.
EDITOR_EXPORT("EditorPlaceCurve") void EditorPlaceCurve(std::int32_t kind, std::int32_t point) {
    if (kind <= 0 || kind >= static_cast<std::int32_t>(kStepKindCount)) return;
    PlaceCurve(placedPoints,
               {static_cast<StepKind>(kind), static_cast<std::uint8_t>(PointIndex(point))});
}

// The points to place with no step (the lane switch, which carries the history too).
EDITOR_EXPORT("EditorPlaceCurveWithoutStep") void EditorPlaceCurveWithoutStep() {
    for (int i = 0; i < kControlPointCount; ++i) {
        curve.controlPoints[i] = ClampIntoFrame({placedPoints[i].x, placedPoints[i].y});
    }
    RenderScene();
}

// The buffer for the curve's text and its size in bytes.
EDITOR_EXPORT("EditorCurveText") char* EditorCurveText() { return curveText; }
EDITOR_EXPORT("EditorCurveTextCapacity") std::int32_t EditorCurveTextCapacity() {
    return kCurveTextMaxInput;
}

// The most bytes that the curve's text after # may have: the page's sentences name it.
EDITOR_EXPORT("EditorCurveTextMaxLength") std::int32_t EditorCurveTextMaxLength() {
    return kCurveTextMaxLength;
}

// Reads length bytes of the buffer (a longer length is refused unread, as too long) and
// gives the code: 0 read, 1 too long, 2 broken %-code, 3 link without #, 4 another part
// than points=, 5 points= twice, 6 points= empty, 7 a pair not x,y, 8 not nine pairs.
EDITOR_EXPORT("EditorReadCurveText") std::int32_t EditorReadCurveText(std::int32_t length) {
    const std::uint32_t bytes = length < 0 ? 0 : static_cast<std::uint32_t>(length);
    ReadCurveText(curveText, bytes, curveTextRead);
    return static_cast<std::int32_t>(curveTextRead.code);
}

// The last read's fields (editor/curve_text.h): the part or pair refused (or the count of
// pairs), and the refused bytes' range, the end excluded.
EDITOR_EXPORT("EditorCurveTextIndex") std::int32_t EditorCurveTextIndex() {
    return static_cast<std::int32_t>(curveTextRead.index);
}
EDITOR_EXPORT("EditorCurveTextRefusedBegin") std::int32_t EditorCurveTextRefusedBegin() {
    return static_cast<std::int32_t>(curveTextRead.refused.begin);
}
EDITOR_EXPORT("EditorCurveTextRefusedEnd") std::int32_t EditorCurveTextRefusedEnd() {
    return static_cast<std::int32_t>(curveTextRead.refused.end);
}
// The curve's text inside the input: after #, or the link's fragment, white space left out.
EDITOR_EXPORT("EditorCurveTextFragmentBegin") std::int32_t EditorCurveTextFragmentBegin() {
    return static_cast<std::int32_t>(curveTextRead.fragment.begin);
}
EDITOR_EXPORT("EditorCurveTextFragmentEnd") std::int32_t EditorCurveTextFragmentEnd() {
    return static_cast<std::int32_t>(curveTextRead.fragment.end);
}
// After a read: point index in the frame, packed as EditorControlPoint packs it.
EDITOR_EXPORT("EditorCurveTextPoint") std::uint32_t EditorCurveTextPoint(std::int32_t index) {
    return Pack(curveTextRead.points[PointIndex(index)]);
}
// After a read: point index's numbers as written, held at +-(2^31 - 1).
EDITOR_EXPORT("EditorCurveTextWrittenX") std::int32_t EditorCurveTextWrittenX(std::int32_t index) {
    return curveTextRead.writtenX[PointIndex(index)];
}
EDITOR_EXPORT("EditorCurveTextWrittenY") std::int32_t EditorCurveTextWrittenY(std::int32_t index) {
    return curveTextRead.writtenY[PointIndex(index)];
}
// After a read: the bytes of point index's pair in the input.
EDITOR_EXPORT("EditorCurveTextPairBegin")
std::int32_t EditorCurveTextPairBegin(std::int32_t index) {
    return static_cast<std::int32_t>(curveTextRead.pairs[PointIndex(index)].begin);
}
EDITOR_EXPORT("EditorCurveTextPairEnd") std::int32_t EditorCurveTextPairEnd(std::int32_t index) {
    return static_cast<std::int32_t>(curveTextRead.pairs[PointIndex(index)].end);
}
// After a read: bit i set where point i was moved into the frame.
EDITOR_EXPORT("EditorCurveTextClamped") std::int32_t EditorCurveTextClamped() {
    return static_cast<std::int32_t>(curveTextRead.clamped);
}
// The last read's points placed as one step of the kind given (see EditorPlaceCurve).
EDITOR_EXPORT("EditorPlaceReadCurve") void EditorPlaceReadCurve(std::int32_t kind) {
    if (curveTextRead.code != CurveTextCode::kRead) return;
    if (kind <= 0 || kind >= static_cast<std::int32_t>(kStepKindCount)) return;
    PlaceCurve(curveTextRead.points, {static_cast<StepKind>(kind), 0});
}

// Writes the curve's text into the buffer and gives its length.
EDITOR_EXPORT("EditorWriteCurveText") std::int32_t EditorWriteCurveText() {
    return static_cast<std::int32_t>(
        WriteCurveText(curve.controlPoints, curveText, sizeof curveText));
}
