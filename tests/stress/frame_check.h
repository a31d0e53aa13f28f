// Compares a frame captured from the window with what the core draws for the editor's own
// curve record: the same points, the same cursor, two passes so the seam is closed, as it
// is in every frame the editor shows once its points have stopped moving.
#pragma once

#include "curve/curve_state.h"

// capturePath: the client area as raw 8-bit RGB, 1280 x 1024, rows top to bottom.
void CheckShownFrame(const CurveState& record, const char* capturePath);
