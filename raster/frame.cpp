#include "raster/frame.h"

RasterState raster = kInitialRasterState;

namespace {

// A marker pixel is red whatever its index; lines, whose pick id 0 is also marker 0's,
// are white or green.
inline bool IsMarkerPixel(std::uint32_t pixel) { return (pixel & 0x00FFFFFF) == kMarkerColour; }

inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }

}  // namespace

FramePoint NearestMarkerPixel(FramePoint position, int radius) {
    radius = Min(Max(radius, 0), kMaxPickRadius);
    const int x = position.x;
    const int y = position.y;
    // A disc wholly outside the frame holds nothing; this also keeps x and y far from the
    // ends of their range before the sums below.
    if (x < -radius || x > kFrameWidth - 1 + radius || y < -radius ||
        y > kFrameHeight - 1 + radius) {
        return position;
    }
    FramePoint nearest = position;
    // Nothing found yet: a pixel exactly at the radius is in reach whatever its id.
    int nearestDistance = radius * radius;
    int nearestId = -1;
    for (int row = Max(y - radius, 0); row <= Min(y + radius, kFrameHeight - 1); ++row) {
        for (int column = Max(x - radius, 0); column <= Min(x + radius, kFrameWidth - 1);
             ++column) {
            const std::uint32_t pixel = frameBuffer.pixels[row * kFrameWidth + column];
            if (!IsMarkerPixel(pixel)) continue;
            const int distance = (column - x) * (column - x) + (row - y) * (row - y);
            const int id = static_cast<PickId>(pixel >> 24);
            if (distance < nearestDistance || (distance == nearestDistance && id > nearestId)) {
                nearestDistance = distance;
                nearestId = id;
                nearest = {column, row};
            }
        }
    }
    return nearest;
}
