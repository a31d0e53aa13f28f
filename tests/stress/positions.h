// Mouse positions as messages carry them, and where a point's marker square lies.
#pragma once
#include <windows.h>

#include <cstdint>

#include "curve/curve_state.h"
#include "raster/frame.h"
#include "support/vocabulary.h"

// A position as a mouse message's lParam.
inline LPARAM PositionParameter(int x, int y) { return static_cast<LPARAM>(PackPosition(x, y)); }

// Column offset 0..4 and row offset 0..4 pick one of the 25 pixels of a point's square.
inline LPARAM PositionOnSquare(ControlPoint point, int column, int row) {
    const Box square = MarkerSquare(point);
    return PositionParameter(square.left + column, square.top + row);
}
