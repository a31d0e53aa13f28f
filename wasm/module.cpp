// The WebAssembly shell: the entry points that web/editor.js calls. The page owns the
// loop: once per display frame it calls EditorRenderPass, copies canvasPixels to the
// canvas, then calls EditorFinishPass, the order of the Windows frame loop. Pointer and
// key events arrive between passes, as window messages do on Windows.
#include "app/input.h"
#include "curve/bounce.h"
#include "curve/curve_state.h"
#include "curve/scene.h"
#include "curve/segment.h"
#include "raster/frame.h"
#include "wasm/canvas_pixels.h"

#define EDITOR_EXPORT(name) extern "C" __attribute__((export_name(name)))

namespace {

inline std::int16_t Saturate16(std::int32_t value) {
    return static_cast<std::int16_t>(value < -32768 ? -32768 : (value > 32767 ? 32767 : value));
}

// A mouse message's packing. The page may send any pointer position, far outside the
// frame during a captured drag; saturating keeps a far position on its own side of the
// frame instead of letting it wrap around into it.
inline std::uint32_t PackPosition(std::int32_t x, std::int32_t y) {
    return Pack({Saturate16(x), Saturate16(y)});
}

}  // namespace

// --- one pass ---------------------------------------------------------------------------

EDITOR_EXPORT("EditorRenderPass") void EditorRenderPass() {
    RenderScene();
    ConvertFrameToCanvas();
}

EDITOR_EXPORT("EditorFinishPass") void EditorFinishPass() {
    if (curve.animating != 0) AnimateStep();
}

// --- input ------------------------------------------------------------------------------

EDITOR_EXPORT("EditorPress") void EditorPress(std::int32_t x, std::int32_t y) {
    HandlePress(PackPosition(x, y));
}

// A finger's press: the marker nearest to it within radius frame pixels, else the pixel
// under it (raster/frame.h); the page passes its finger's reach in frame pixels.
EDITOR_EXPORT("EditorTouchPress")
void EditorTouchPress(std::int32_t x, std::int32_t y, std::int32_t radius) {
    HandlePress(NearestMarkerPixel(PackPosition(x, y), radius));
}

EDITOR_EXPORT("EditorMove") void EditorMove(std::int32_t x, std::int32_t y) {
    HandleMove(PackPosition(x, y));
}

EDITOR_EXPORT("EditorRelease") void EditorRelease() { HandleRelease(); }

// 1 while a control point follows the pointer: the page gives the drag to the pointer
// whose press began it.
EDITOR_EXPORT("EditorDragging") std::int32_t EditorDragging() {
    return static_cast<std::int32_t>(input.dragging);
}

// 1 when the key ends the editor.
EDITOR_EXPORT("EditorKeyDown") std::int32_t EditorKeyDown(std::int32_t virtualKey) {
    return HandleKeyDown(static_cast<std::uint32_t>(virtualKey)) == KeyOutcome::kQuit ? 1 : 0;
}

// --- memory and facts for the page ------------------------------------------------------

EDITOR_EXPORT("EditorCanvasPixels") const std::uint32_t* EditorCanvasPixels() {
    return canvasPixels.rgba;
}

EDITOR_EXPORT("EditorFramePixels") const std::uint32_t* EditorFramePixels() {
    return frameBuffer.pixels;
}

EDITOR_EXPORT("EditorLanes") std::int32_t EditorLanes() { return kLanes; }

// What the page carries over to the other module when the lane switch changes it: each
// point packed as a mouse position is, and the animation flag (EditorPlacePoint and
// EditorSetAnimating put them back).
EDITOR_EXPORT("EditorControlPoint") std::uint32_t EditorControlPoint(std::int32_t index) {
    if (index < 0 || index >= kControlPointCount) return 0;
    return Pack(curve.controlPoints[index]);
}

EDITOR_EXPORT("EditorAnimating") std::int32_t EditorAnimating() {
    return curve.animating != 0 ? 1 : 0;
}

// --- scenes for the tests and benchmarks, which compare the module with the native core, and
// the lane switch, which puts the points and the animation into the other module ----------

EDITOR_EXPORT("RenderScene") void ExportedRenderScene() { RenderScene(); }

EDITOR_EXPORT("AnimateStep") void ExportedAnimateStep() { AnimateStep(); }

// Puts a point where the scene tool's --point does; the caller keeps it inside the frame.
EDITOR_EXPORT("EditorPlacePoint")
void EditorPlacePoint(std::int32_t index, std::int32_t x, std::int32_t y) {
    if (index < 0 || index >= kControlPointCount) return;
    curve.controlPoints[index] = Unpack(ClampIntoFrame(PackPosition(x, y)));
}

EDITOR_EXPORT("EditorSetAnimating") void EditorSetAnimating(std::int32_t on) {
    curve.animating = on != 0 ? 0xFF : 0;
}
