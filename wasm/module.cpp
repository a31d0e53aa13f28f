// The WebAssembly shell: the entry points that web/editor_module.js calls. The page calls
// EditorRunPass once or a few times per display frame: the frame pass of every shell
// (editor/frame_pass.h), whose copy converts the frame for the canvas and hands it to the
// page through the module's one import. The page's queue (web/event_queue.js) keeps the
// pointer and key events and hands at most one to the entry points below right after each
// pass, where the Windows loop dispatches its one message, so a pass finds none waiting.
#include "curve/curve_state.h"
#include "curve/scene.h"
#include "curve/segment.h"
#include "editor/frame_pass.h"
#include "editor/input.h"
#include "raster/frame.h"
#include "wasm/canvas_pixels.h"

#define EDITOR_EXPORT(name) extern "C" __attribute__((export_name(name)))

// The page puts canvasPixels on the canvas (putImageData).
extern "C" __attribute__((import_module("page"), import_name("CopyCanvas"))) void PageCopyCanvas();

namespace {

struct PagePlatform {
    void CopyFrame() {
        ConvertFrameToCanvas();
        PageCopyCanvas();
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
    return HandleKeyDown(static_cast<std::uint32_t>(virtualKey)) == KeyOutcome::kQuit ? 1 : 0;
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

// Puts a point where the scene tool's --point does; the caller keeps it inside the frame.
EDITOR_EXPORT("EditorPlacePoint")
void EditorPlacePoint(std::int32_t index, std::int32_t x, std::int32_t y) {
    if (index < 0 || index >= kControlPointCount) return;
    curve.controlPoints[index] = ClampIntoFrame({x, y});
}

EDITOR_EXPORT("EditorSetAnimating") void EditorSetAnimating(std::int32_t on) {
    curve.animating = on != 0 ? 0xFF : 0;
}
