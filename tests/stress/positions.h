// Mouse positions as messages carry them, and where a point's marker square lies.
#pragma once
#include <windows.h>

#include <cstdint>

#include "curve/curve_state.h"
#include "raster/frame.h"

// x in the low, y in the high 16 bits, each cut to 16 bits as the message would carry it.
inline LPARAM PackPosition(int x, int y) {
    const std::uint32_t low = static_cast<std::uint16_t>(x);
    const std::uint32_t high = static_cast<std::uint16_t>(y);
    return static_cast<LPARAM>(low | high << 16);
}

// The marker is clamped into the frame and lies left of its point: column offset 0..4
// and row offset 0..4 pick one of its 25 pixels.
inline LPARAM PositionOnSquare(ControlPoint point, int column, int row) {
    const int cx = point.x < 5 ? 5 : (point.x > kFrameWidth - 5 ? kFrameWidth - 5 : point.x);
    const int cy = point.y < 5 ? 5 : (point.y > kFrameHeight - 5 ? kFrameHeight - 5 : point.y);
    return PackPosition(cx - 5 + column, cy - 2 + row);
}

inline bool InsideFrame(ControlPoint point) {
    return point.x >= 0 && point.x < kFrameWidth && point.y >= 0 && point.y < kFrameHeight;
}
