#include "tests/tools/animation_search.h"

#include <cstdint>
#include <vector>

#include "curve/bounce.h"
#include "curve/curve_state.h"
#include "curve/scene.h"
#include "raster/frame.h"

namespace {

// A search may try tens of thousands of frames, so a frame is compared where the core
// drew it, against the capture in the frame buffer's own pixel layout, and turned into a
// capture only when it is the closest yet.
using PixelWords = std::vector<std::uint32_t>;
constexpr std::uint32_t kRgbBits = 0xFFFFFF;

PixelWords ToPixelWords(const RgbFrame& capture) {
    PixelWords words(kFramePixelCount);
    for (int i = 0; i < kFramePixelCount; ++i) {
        words[i] = static_cast<std::uint32_t>(capture[3 * i]) << 16 |
                   static_cast<std::uint32_t>(capture[3 * i + 1]) << 8 | capture[3 * i + 2];
    }
    return words;
}

int CountDifferingFromFrame(const PixelWords& capture) {
    int count = 0;
    for (int i = 0; i < kFramePixelCount; ++i) {
        count += (frameBuffer.pixels[i] & kRgbBits) != capture[i];
    }
    return count;
}

// The frame that the window shows after the given number of steps. A pass leaves the
// polyline cursor on its own curve's end, so the pass before shapes this one's seam.
void DrawFrameAfterCurrentStep(bool animating) {
    curve.animating = animating ? 0xFF : 0;
    RenderScene();
    if (!animating) RenderScene();
}

}  // namespace

AnimationMatch FindAnimationSteps(const RgbFrame& capture, bool animating, int maxSteps) {
    const PixelWords target = ToPixelWords(capture);
    // Before F1 the window has shown the start-of-run scene with its seam closed.
    RenderScene();
    AnimationMatch best{-1, kFramePixelCount + 1, {}};
    for (int steps = 0; steps <= maxSteps; ++steps) {
        DrawFrameAfterCurrentStep(animating);
        const int differing = CountDifferingFromFrame(target);
        if (differing < best.differingPixels) best = {steps, differing, CurrentRgbFrame()};
        if (differing == 0) break;
        AnimateStep();
    }
    return best;
}
