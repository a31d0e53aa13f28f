// The red square that shows a control point and carries its index as pick id.
#pragma once
#include <cstdint>

#include "raster/frame.h"

constexpr int kMarkerSize = 5;

// The square is clamped into the frame by itself, whatever the point's coordinates.
void DrawMarker(FramePoint point, std::uint8_t index);
