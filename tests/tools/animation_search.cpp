#include "tests/tools/animation_search.h"

#include "curve/bounce.h"
#include "curve/curve_state.h"
#include "curve/scene.h"

namespace {

// The frame that the window shows after the given number of steps. A pass leaves the
// polyline cursor on its own curve's end, so the pass before shapes this one's seam.
RgbFrame FrameAfterCurrentStep(bool animating) {
    curve.animating = animating ? 0xFF : 0;
    RenderScene();
    if (!animating) RenderScene();
    return CurrentRgbFrame();
}

}  // namespace

AnimationMatch FindAnimationSteps(const RgbFrame& capture, bool animating, int maxSteps) {
    // Before F1 the window has shown the start-of-run scene with its seam closed.
    RenderScene();
    AnimationMatch best{-1, kRgbFrameBytes, {}};
    for (int steps = 0; steps <= maxSteps; ++steps) {
        RgbFrame frame = FrameAfterCurrentStep(animating);
        const int differing = CountDifferingPixels(frame, capture);
        if (differing < best.differingPixels) best = {steps, differing, std::move(frame)};
        if (differing == 0) break;
        AnimateStep();
    }
    return best;
}
