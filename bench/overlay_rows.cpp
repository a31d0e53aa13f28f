#include "bench/overlay_rows.h"

#include <cstdio>
#include <vector>

#include "curve/curve_state.h"
#include "raster/frame.h"

// The recording build of RenderScene (bench_recorded_drawing): its curve goes through the
// real drawing, which records nothing; its polygon and markers through the recording one.
void RecordingRenderScene();

namespace {

std::vector<std::uint32_t> overlayPixels;  // frame indices, in the order drawn

}  // namespace

void RecordOverlayRun(std::int32_t y, std::int32_t first) {
    overlayPixels.push_back(static_cast<std::uint32_t>(y * kFrameWidth + first));
}

void RecordOverlayRows() {
    if (!overlayPixels.empty()) return;
    const CurveState kept = curve;
    curve = kInitialCurveState;
    RecordingRenderScene();
    curve = kept;
    std::printf("The overlay of the initial scene writes %zu runs.\n", overlayPixels.size());
}

void WriteOverlayRowPixels() {
    for (const std::uint32_t pixel : overlayPixels) frameBuffer.pixels[pixel] = kPolygonColour;
}
