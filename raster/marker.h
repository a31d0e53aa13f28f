// The red square that shows a control point and carries its index as pick id.
#pragma once
#include <cstdint>

constexpr int kMarkerSize = 5;

// point is a packed control point (x in the low, y in the high signed 16 bits). The
// square is clamped into the frame by itself, whatever the point's coordinates.
void DrawMarker(std::uint32_t point, std::uint8_t index);
