// Finds how far the animation has run in a captured frame, by running the frame loop's
// sequence of scene passes and animation steps from the start-of-run state.
#pragma once
#include "tests/tools/rgb_frame.h"

struct AnimationMatch {
    int steps;            // steps of the closest frame found
    int differingPixels;  // 0 when that frame equals the capture
    RgbFrame frame;       // the closest frame itself
};

// Tries 0 to maxSteps steps. With animating set, the frame is the one drawn while the
// animation runs, whose seam joins on to the previous step's curve; otherwise the one
// shown once the animation is off again, with the seam closed.
AnimationMatch FindAnimationSteps(const RgbFrame& capture, bool animating, int maxSteps);
