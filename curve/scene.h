// The scene pass: one complete frame from the control points.
#pragma once

// Clears the frame, draws the closed curve in white and, while the animation is off,
// the control polygon in green and the nine markers over it. The curve starts with a
// join from the polyline cursor that the previous pass left, so the first pass of the
// run leaves the seam open and every later one closes it (curve/curve_state.h says who
// carries what from pass to pass).
void RenderScene();

// What the pass draws over the curve while the animation is off: the polygon, then the
// markers. A routine of its own, so that the benchmarks can time it apart from the pass.
void DrawOverlay();
