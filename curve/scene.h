// The scene pass: one complete frame from the control points.
#pragma once

// Clears the frame, draws the closed curve in white and, while the animation is off,
// the control polygon in green and the nine markers over it.
void RenderScene();
