#include "raster/frame.h"

RasterState raster = kInitialRasterState;

PickId PickAt(std::uint32_t position) {
    const std::uint32_t x = position & 0xFFFF;
    const std::uint32_t y = position >> 16;
    if (x >= kFrameWidth || y >= kFrameHeight) return kNoPick;
    return static_cast<PickId>(frameBuffer.pixels[y * kFrameWidth + x] >> 24);
}

namespace {

// A marker pixel is red whatever its index; lines, whose pick id 0 is also marker 0's,
// are white or green.
inline bool IsMarkerPixel(std::uint32_t pixel) { return (pixel & 0x00FFFFFF) == kMarkerColour; }

inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }

}  // namespace

std::uint32_t NearestMarkerPixel(std::uint32_t position, int radius) {
    radius = Min(Max(radius, 0), kMaxPickRadius);
    const int x = static_cast<std::int16_t>(position & 0xFFFF);
    const int y = static_cast<std::int16_t>(position >> 16);
    std::uint32_t nearest = position;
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
                nearest =
                    static_cast<std::uint32_t>(row) << 16 | static_cast<std::uint32_t>(column);
            }
        }
    }
    return nearest;
}
